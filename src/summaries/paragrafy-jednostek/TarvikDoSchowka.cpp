/*
 * Builds a summary as tab-separated text from in-memory query results and hands it to the
 * clipboard. Skopiuj drives the run: OtworzQuery fixes the table, filters and parameters and loads
 * the defined statements, then the title, header, group lines and totals are appended to Tekst.
 * The derived classes supply their own statements in UstawQuery, and their description captions
 * and line nesting in two further overrides. The rows of query P set the paragraph columns for
 * header, group and totals lines alike, so the lines stay aligned. Results and their lookup
 * indexes are shared state, valid from OtworzQuery until ZamknijQuery.
 */
#include "summaries/paragrafy-jednostek/TarvikDoSchowka.h"

#include "core/ZDutils/ObslugaBledow.h"
#include "platform/base/Errors.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/BusyCursor.h"
#include "summaries/paragrafy-jednostek/TarvikDM.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace paragrafy;

namespace {

// Turns a list of key values into one hash key. Values are compared as trimmed text, so "750 "
// equals "750", and a null equals a blank. The control character between the parts keeps
// neighbouring values apart: ("75", "011") and ("750", "11") would otherwise both become "75011".
QString kluczIndeksu(const QVariantList &wartosci)
{
    QStringList k;
    for (const QVariant &v : wartosci)
        k << (v.isNull() ? QString() : v.toString().trimmed());
    return k.join(QChar(0x1f));
}

// The paragraph part of a lookup key. It is appended after the group's own columns, so the values
// passed with it must end with PAR and then PAR4.
const QStringList ParPar4{QStringLiteral("PAR"), QStringLiteral("PAR4")};

} // namespace

// Registers the two queries that do not depend on the grouping order: P lists the paragraphs, Ps
// sums the amounts per paragraph. Only the definitions are stored here; the statement text is
// built on opening, when the macros are known. The copier keeps a plain pointer to dane, which
// must therefore outlive it.
TTarvikDoSchowka::TTarvikDoSchowka(TTarvikDane &dane) : Dane(&dane)
{
    Zdefiniuj(QStringLiteral("P"), {.kolumny = QStringLiteral("B.PAR PAR, B.PAR4 PAR4"),
                                    .porzadek = QStringLiteral("B.PAR, B.PAR4"), .klucze = true});
    Zdefiniuj(QStringLiteral("Ps"), {.kolumny = QStringLiteral("B.PAR PAR, B.PAR4 PAR4, sum(B.R1) as R1, sum(B.R4) as R4"),
                                     .grupowanie = QStringLiteral("B.PAR, B.PAR4"), .porzadek = QStringLiteral("B.PAR, B.PAR4")});
}

// Dane is borrowed, so only the pointer is dropped and the object stays with its owner.
TTarvikDoSchowka::~TTarvikDoSchowka()
{
    Dane = nullptr;
}

// The date test accepts a name whose validity overlaps the period, with a null bound counting as
// open. For a period from January to September, a name ending in June and its successor starting
// in July both match, which gives two rows. The test stands in the join condition, not in the
// where clause, because there a code with nothing but expired names would lose its row.
QString TTarvikDoSchowka::ZlaczenieDzialu()
{
    return QStringLiteral("left join S_DZIAL SDzial on (B.DZIAL = SDzial.DZIAL and ((SDzial.DPOCZ is null) or (SDzial.DPOCZ <= :DATA_KONC))"
                          " and ((SDzial.DKON is null) or (SDzial.DKON >= :DATA_POCZ)))");
}

// Matches on dział and rozdział together, so a name is taken only from the entry under the same
// dział. The validity test works as in ZlaczenieDzialu.
QString TTarvikDoSchowka::ZlaczenieRozdzialu()
{
    return QStringLiteral("left join S_ROZDZ SRozdz on (B.DZIAL = SRozdz.DZIAL and B.ROZDZIAL = SRozdz.ROZDZIAL"
                          " and ((SRozdz.DPOCZ is null) or (SRozdz.DPOCZ <= :DATA_KONC))"
                          " and ((SRozdz.DKON is null) or (SRozdz.DKON >= :DATA_POCZ)))");
}

// Besides the overlap test, accepts rows with no ID_JST or with the one bound as :ID_JST.
// UstawQuery supplies that parameter along with the two dates.
QString TTarvikDoSchowka::ZlaczenieJednostki()
{
    return QStringLiteral("left join JBDOP JB on (B.ID_JB = JB.ID_JB and ((JB.DPOCZ is null) or (JB.DPOCZ <= :DATA_KONC))"
                          " and ((JB.DKON is null) or (JB.DKON >= :DATA_POCZ))"
                          " and ((JB.ID_JST is null) or (JB.ID_JST = :ID_JST)))");
}

// Stores a definition under its name. Defining the same name again replaces the statement but
// keeps its place in the order, so a repeated UstawQuery neither duplicates a query nor runs it
// twice.
void TTarvikDoSchowka::Zdefiniuj(const QString &nazwa, const Zapytanie &z)
{
    if (!m_definicje.contains(nazwa))
        m_kolejnosc << nazwa;
    m_definicje.insert(nazwa, z);
}

// Assembles the statement from a definition and the current macros, so UstawTabele and UstawFiltry
// must have run first. The name must be a defined one: an unknown name yields an empty definition
// and no usable statement.
QString TTarvikDoSchowka::TekstZapytania(const QString &nazwa) const
{
    const Zapytanie z = m_definicje.value(nazwa);
    QStringList l;
    // Key queries list groups, and B can hold many rows for one group, so distinct reduces them to
    // one row per combination of selected columns. Sum queries get the same effect from their
    // group by.
    l << (z.klucze ? QStringLiteral("select distinct") : QStringLiteral("select")) << z.kolumny << QStringLiteral("from")
      << MakroTabela + QStringLiteral(" B");
    if (!z.zlaczeniePrzed.isEmpty())
        l << z.zlaczeniePrzed;
    l << QStringLiteral("inner join JBSPRAWAKT SA on (B.IDSPRAW = SA.IDSPRAW)");
    if (!z.zlaczeniePo.isEmpty())
        l << z.zlaczeniePo;
    // MakroJoiny has to come before the where and MakroFiltry after the fixed conditions. No
    // connective is added between KWARTAL and the filters, so the filter text must bring its own.
    l << MakroJoiny << QStringLiteral("where") << QStringLiteral("B.STATUS = '0' AND SA.CZAST=0")
      << QStringLiteral("and B.ROK = :ROK") << QStringLiteral("and B.KWARTAL = :KWARTAL") << MakroFiltry;
    if (!z.grupowanie.isEmpty())
        l << QStringLiteral("group by") << z.grupowanie;
    l << QStringLiteral("order by") << z.porzadek;
    return l.join(QLatin1Char('\n'));
}

// Gives a shared empty set for a name that has not been loaded, so callers loop zero times instead
// of testing for it. The reference points into m_zbiory and must not be kept past ZamknijQuery or
// a reload.
const druk::ZbiorDanych &TTarvikDoSchowka::Zbior(const QString &nazwa) const
{
    static const druk::ZbiorDanych pusty;
    const auto it = m_zbiory.constFind(nazwa);
    return it == m_zbiory.constEnd() ? pusty : *it;
}

// Finds rows through an index built on the first call for a given query and column list, then
// reused. Without it each cell of the table would scan the whole result. The values must be in the
// same order as the columns. A missing key gives an empty list.
QVector<int> TTarvikDoSchowka::Wiersze(const QString &zapytanie, const QStringList &kolumny, const QVariantList &wartosci)
{
    // The column list is part of the index name, so one query can be indexed in several ways: DR
    // by dział gives "DR|DZIAL", DPs by dział and paragraph gives "DPs|DZIAL;PAR;PAR4".
    const QString nazwaIndeksu = zapytanie + QLatin1Char('|') + kolumny.join(QLatin1Char(';'));
    auto it = m_indeksy.find(nazwaIndeksu);
    if (it == m_indeksy.end()) {
        QHash<QString, QVector<int>> indeks;
        const druk::ZbiorDanych &z = Zbior(zapytanie);
        for (int r = 0; r < z.liczbaWierszy(); ++r) {
            QVariantList w;
            for (const QString &k : kolumny)
                w << z.wartosc(r, k);
            // Row numbers are added in ascending order, so the rows of a group come back in the
            // order by of their query.
            indeks[kluczIndeksu(w)] << r;
        }
        it = m_indeksy.insert(nazwaIndeksu, indeks);
    }
    // Returned by value: the loops in DodajWiersze call Wiersze again while walking a list, and
    // that may insert new indexes into m_indeksy.
    return it->value(kluczIndeksu(wartosci));
}

int TTarvikDoSchowka::Znajdz(const QString &zapytanie, const QStringList &kolumny, const QVariantList &wartosci)
{
    const QVector<int> w = Wiersze(zapytanie, kolumny, wartosci);
    return w.isEmpty() ? -1 : w.first();
}

QVariant TTarvikDoSchowka::Pole(const QString &zapytanie, int wiersz, const char *kolumna) const
{
    return Zbior(zapytanie).wartosc(wiersz, QString::fromLatin1(kolumna));
}

// Chooses the table from Zrodlo: "D" reads JBD2 and "W" reads JBW2. For another value it returns
// false, which OtworzQuery turns into an exception before a statement is run.
bool TTarvikDoSchowka::UstawTabele()
{
    MakroTabela = QStringLiteral(" ");
    if (Dane->Zrodlo == QLatin1String("D"))
        MakroTabela = QStringLiteral("JBD2");
    else if (Dane->Zrodlo == QLatin1String("W"))
        MakroTabela = QStringLiteral("JBW2");
    else
        return false;
    return true;
}

// Empties Parametry before WarunkiFiltrow receives it to fill. This must happen before UstawQuery
// adds the period values, since a later call would wipe them.
QString TTarvikDoSchowka::PodajWarunki()
{
    Parametry.clear();
    return WarunkiFiltrow(Dane->Filtry(), &Parametry);
}

// Prepares the filter and join macros. Without groups, WarunekBezGrup is added to the conditions
// on a line of its own; with groups the conditions are used as they are. MakroJoiny adds no join
// in either case, but an override can put one there.
void TTarvikDoSchowka::UstawFiltry()
{
    const QString warunki = PodajWarunki();
    if (Dane->ZGrupami()) {
        MakroFiltry = warunki;
        MakroJoiny = QStringLiteral(" ");
    } else {
        MakroFiltry = warunki + KoniecWiersza + WarunekBezGrup;
        MakroJoiny.clear();
    }
}

// Prepares everything the statements need without running them. Old results are dropped first,
// then the filters restart the parameter map, and only then are the period values inserted.
// Derived classes call this version first and add their definitions afterwards.
void TTarvikDoSchowka::UstawQuery()
{
    ZamknijQuery();
    UstawFiltry();
    Parametry.insert(QStringLiteral("ROK"), Dane->Rok);
    Parametry.insert(QStringLiteral("KWARTAL"), Dane->Okres);
    Parametry.insert(QStringLiteral("DATA_POCZ"), Dane->DataPocz);
    Parametry.insert(QStringLiteral("DATA_KONC"), Dane->DataKon);
    Parametry.insert(QStringLiteral("ID_JST"), Dane->IdJst);
}

// Loads the results of the defined queries into memory. UstawTabele comes first because the
// statements read MakroTabela, and UstawQuery comes before the loop because it may add names to
// m_kolejnosc. A failure is reported here and returned as false; results loaded before it stay
// until the caller runs ZamknijQuery.
bool TTarvikDoSchowka::OtworzQuery()
{
    try {
        if (!UstawTabele())
            throw Exception(QStringLiteral("Nieznane źródło zestawienia: \"%1\".").arg(Dane->Zrodlo));
        UstawQuery();
        // The same parameter map goes to each statement, whether or not the statement mentions all
        // of its names.
        for (const QString &n : std::as_const(m_kolejnosc))
            m_zbiory.insert(n, Wykonaj(Dane->Baza(), TekstZapytania(n), Parametry));
        return true;
    } catch (...) {
        ZDutils::ObsluzBlad(Klasa() + QStringLiteral(".OtworzQuery"), QStringLiteral("Błąd w trakcie dostępu do danych."), true,
                            QString(), true);
        return false;
    }
}

// Clears results and indexes together: an index holds row numbers into a result, so one left over
// from an earlier load would point at the wrong rows. The definitions and macros are kept.
void TTarvikDoSchowka::ZamknijQuery()
{
    m_zbiory.clear();
    m_indeksy.clear();
}

int TTarvikDoSchowka::LiczbaKrokow()
{
    return 1;
}

// Krok returns normally while the user lets the copy go on. On a cancel it delivers Tekst itself,
// because the exception skips the WstawDoSchowka call in Skopiuj and ends in that method's
// handler.
void TTarvikDoSchowka::Krok()
{
    if (Dane->Postep.krok())
        return;
    // The lines finished so far stay on the clipboard.
    WstawDoSchowka();
    throw EAbort(QStringLiteral("Przerwano kopiowanie zestawienia do schowka."));
}

// Writes the heading and the period line. The heading is added without a line end, which the last
// statement supplies before the period text.
void TTarvikDoSchowka::DodajTytul()
{
    if (Dane->Zrodlo == QLatin1String("D"))
        Tekst += QStringLiteral("REALIZACJA PLANU DOCHODÓW BUDŻETU");
    else if (Dane->Zrodlo == QLatin1String("W"))
        Tekst += QStringLiteral("REALIZACJA PLANU WYDATKÓW BUDŻETU");
    else
        return;
    QVariant dzien, rok;
    // The day and the year are taken from the values of the printed summary, so both forms show
    // the same period.
    Dane->WydrukGetValue(QStringLiteral("OkresDzienMiesiac"), dzien);
    Dane->WydrukGetValue(QStringLiteral("OkresRok"), rok);
    Tekst += KoniecWiersza + QStringLiteral("za okres od początku roku do dnia ") + dzien.toString() + QStringLiteral(" roku ")
           + rok.toString() + KoniecWiersza;
}

// Adds the leading description columns to all three header rows at once. The paragraph row gets an
// empty cell for each caption, which keeps the labels above their amounts.
void TTarvikDoSchowka::NaglowekOpisu(const QStringList &podpisy)
{
    for (const QString &p : podpisy) {
        ++Kolumna;
        WierszParagrafow += Separator;
        WierszNaglowkow += p + Separator;
        WierszNumerow += QString::number(Kolumna) + Separator;
    }
}

// Builds the three header rows side by side and joins them at the end. The description columns go
// first, since Kolumna runs on from them: with three captions the first paragraph takes numbers 4
// to 6, with five captions 6 to 8.
void TTarvikDoSchowka::DodajNaglowekParagrafow()
{
    WierszParagrafow.clear();
    WierszNaglowkow.clear();
    WierszNumerow.clear();
    Kolumna = 0;
    DodajNaglowekOpisu();
    const druk::ZbiorDanych &p = Zbior(QStringLiteral("P"));
    for (int r = 0; r < p.liczbaWierszy(); ++r) {
        const QString par = QStringLiteral("§ ") + p.wartosc(r, QStringLiteral("PAR")).toString()
                          + p.wartosc(r, QStringLiteral("PAR4")).toString();
        // The label fills the first of the paragraph's three cells and the other two stay empty.
        // PAR "401" with PAR4 "0" gives "§ 4010" above plan, execution and ratio.
        WierszParagrafow += par + Separator + Separator + Separator;
        for (const char *podpis : {"Plan", "Wykonanie", "% wykonania"}) {
            ++Kolumna;
            WierszNaglowkow += QString::fromUtf8(podpis) + Separator;
            WierszNumerow += QString::number(Kolumna) + Separator;
        }
    }
    Tekst += WierszParagrafow + KoniecWiersza + WierszNaglowkow + KoniecWiersza + WierszNumerow + KoniecWiersza;
}

// Writes exactly three cells, as many as the header reserves and DodajPusteKwoty leaves blank. The
// ratio is worked out from the same R1 and R4 shown beside it.
void TTarvikDoSchowka::DodajKwoty(const QString &zapytanie, int wiersz)
{
    const QVariant r1 = Pole(zapytanie, wiersz, "R1"), r4 = Pole(zapytanie, wiersz, "R4");
    Komorka(TekstKwoty(r1));
    Komorka(TekstKwoty(r4));
    Komorka(TekstWskaznika(r1, r4));
}

// Three separators make three empty cells. Leaving them out would shift the later paragraphs of
// the line to the left.
void TTarvikDoSchowka::DodajPusteKwoty()
{
    Tekst += Separator + Separator + Separator;
}

// Walks the paragraphs of P, not the rows of the sum query, so each line has the same columns. If
// P has three paragraphs and the group has amounts for the second only, the line gets three
// blanks, three values and three blanks. The caller must already have written the description
// cells.
void TTarvikDoSchowka::DodajKwotyGrupy(const QString &zapytanie, const QStringList &kolumny, const QVariantList &wartosci)
{
    const druk::ZbiorDanych &p = Zbior(QStringLiteral("P"));
    for (int r = 0; r < p.liczbaWierszy(); ++r) {
        const int w = Znajdz(zapytanie, kolumny + ParPar4,
                             wartosci + QVariantList{p.wartosc(r, QStringLiteral("PAR")), p.wartosc(r, QStringLiteral("PAR4"))});
        if (w >= 0)
            DodajKwoty(zapytanie, w);
        else
            DodajPusteKwoty();
    }
    Tekst += KoniecWiersza;
}

// Writes the totals over all groups from Ps. The lookup needs no group columns, so ParPar4 is the
// whole key.
void TTarvikDoSchowka::DodajSumyParagrafow()
{
    const druk::ZbiorDanych &p = Zbior(QStringLiteral("P"));
    for (int r = 0; r < p.liczbaWierszy(); ++r) {
        const int w = Znajdz(QStringLiteral("Ps"), ParPar4,
                             {p.wartosc(r, QStringLiteral("PAR")), p.wartosc(r, QStringLiteral("PAR4"))});
        if (w >= 0)
            DodajKwoty(QStringLiteral("Ps"), w);
        else
            DodajPusteKwoty();
        // Progress moves after each paragraph here, before the line is closed, while the group
        // lines report it once they are complete.
        Krok();
    }
    Tekst += KoniecWiersza;
}

// A handler set in Dane->Schowek takes the text in place of the system clipboard. Otherwise the
// clipboard is emptied and filled, or left alone when the application has none.
void TTarvikDoSchowka::WstawDoSchowka()
{
    if (Dane->Schowek) {
        Dane->Schowek(Tekst);
        return;
    }
    // The desktop's clipboard keeps its own copy: the text outlives the
    // copier, the summaries window and its module.
    if (QClipboard *c = QGuiApplication::clipboard()) {
        c->clear();
        c->setText(Tekst);
    }
}

// Runs the steps in an order that matters: the queries must be open before the steps are counted
// and the header is built, and the text is delivered only once the totals are in it. The results
// are released on success, on a failed opening and on an exception.
void TTarvikDoSchowka::Skopiuj()
{
    ui::BusyCursor kursor;
    // The text and the numbering start afresh, so a second call does not append to the first one's
    // output.
    Tekst.clear();
    Lp = 0;
    bool otwarte = false;
    try {
        Dane->Postep.komentarz(QStringLiteral("Tworzenie zestawu danych do skopiowania..."));
        otwarte = OtworzQuery();
        // A failed opening has already been reported by OtworzQuery, so the copy just skips to the
        // cleanup.
        if (otwarte) {
            Dane->Postep.ustawMax(LiczbaKrokow());
            DodajTytul();
            Dane->Postep.komentarz(QStringLiteral("Kopiowanie nagłówków paragrafów do schowka..."));
            DodajNaglowekParagrafow();
            Dane->Postep.komentarz(QStringLiteral("Kopiowanie zestawienia do schowka..."));
            DodajWiersze();
            WstawDoSchowka();
            // The progress window is hidden before the message box, which would otherwise open
            // while it is still showing. The call after the block covers a failed opening.
            Dane->Postep.ukryj();
            ui::MessageRequest r;
            r.caption = ui::DialogService::standardCaption(ui::DialogKind::Custom);
            r.text = QStringLiteral("Zakończono kopiowanie zestawienia do schowka.");
            r.icon = ui::DialogService::standardIcon(ui::DialogKind::Information);
            r.buttons = {ui::Button::Ok};
            ui::dialogs().messageBox(r);
        }
        ZamknijQuery();
        Dane->Postep.ukryj();
    } catch (...) {
        // Cancelled copies arrive here too, as the EAbort thrown by Krok, after the partial text
        // has been delivered.
        ZamknijQuery();
        Dane->Postep.ukryj();
        ZDutils::ObsluzBlad(QStringLiteral("TTarvikDoSchowka.Skopiuj"),
                            QStringLiteral("Błąd w trakcie kopiowania zestawienia do schowka windowsowego."), false,
                            QStringLiteral("a4e6f65b-ac62-4701-83cd-f8388e022ef5"), true);
    }
}

// ---- dział - rozdział ------------------------------------------------------------------------------

TTarvikDoSchowkaDR::TTarvikDoSchowkaDR(TTarvikDane &dane) : TTarvikDoSchowka(dane) {}

// Adds the queries in pairs: D and DR list the groups with their names, DPs and DRPs hold the
// sums. Names are kept out of the sum queries, because a code with two valid names would join
// twice and double its amounts.
void TTarvikDoSchowkaDR::UstawQuery()
{
    TTarvikDoSchowka::UstawQuery();
    Zdefiniuj(QStringLiteral("D"), {.kolumny = QStringLiteral("B.DZIAL DZIAL, SDzial.NAZWA NAZWA"), .zlaczeniePo = ZlaczenieDzialu(),
                                    .porzadek = QStringLiteral("B.DZIAL, SDzial.NAZWA"), .klucze = true});
    Zdefiniuj(QStringLiteral("DPs"), {.kolumny = QStringLiteral("B.DZIAL DZIAL, B.PAR PAR, B.PAR4 PAR4, sum(B.R1) as R1, sum(B.R4) as R4"),
                                      .grupowanie = QStringLiteral("B.DZIAL, B.PAR, B.PAR4"),
                                      .porzadek = QStringLiteral("B.DZIAL, B.PAR, B.PAR4")});
    Zdefiniuj(QStringLiteral("DR"), {.kolumny = QStringLiteral("B.DZIAL DZIAL, B.ROZDZIAL ROZDZIAL, SRozdz.NAZWA NAZWA"),
                                     .zlaczeniePo = ZlaczenieRozdzialu(),
                                     .porzadek = QStringLiteral("B.DZIAL, B.ROZDZIAL, SRozdz.NAZWA"), .klucze = true});
    Zdefiniuj(QStringLiteral("DRPs"),
              {.kolumny = QStringLiteral("B.DZIAL DZIAL, B.ROZDZIAL ROZDZIAL, B.PAR PAR, B.PAR4 PAR4, sum(B.R1) as R1, sum(B.R4) as R4"),
               .grupowanie = QStringLiteral("B.DZIAL, B.ROZDZIAL, B.PAR, B.PAR4"),
               .porzadek = QStringLiteral("B.DZIAL, B.ROZDZIAL, B.PAR, B.PAR4")});
}

// Counts rows already loaded, so it has to be called after OtworzQuery; before that the sets are
// empty and the base value alone remains.
int TTarvikDoSchowkaDR::LiczbaKrokow()
{
    return TTarvikDoSchowka::LiczbaKrokow() + Zbior(QStringLiteral("D")).liczbaWierszy() + Zbior(QStringLiteral("DR")).liczbaWierszy();
}

// The number of captions must equal the number of cells DodajWiersze writes before the amounts,
// here three.
void TTarvikDoSchowkaDR::DodajNaglowekOpisu()
{
    NaglowekOpisu({QStringLiteral("Lp."), QStringLiteral("Wyszczególnienie"), QStringLiteral("Opis")});
}

void TTarvikDoSchowkaDR::DodajKwotyDzialu(int wierszD)
{
    DodajKwotyGrupy(QStringLiteral("DPs"), {QStringLiteral("DZIAL")}, {Pole(QStringLiteral("D"), wierszD, "DZIAL")});
}

// Uses both codes as the key, in the order of the column list.
void TTarvikDoSchowkaDR::DodajKwotyRozdzialu(int wierszDR)
{
    DodajKwotyGrupy(QStringLiteral("DRPs"), {QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL")},
                    {Pole(QStringLiteral("DR"), wierszDR, "DZIAL"), Pole(QStringLiteral("DR"), wierszDR, "ROZDZIAL")});
}

// Writes each dział line, then its rozdział lines, then the totals. Only rozdział lines are
// numbered, and the count runs on across działy: two rozdziały under the first dział take 1 and 2,
// and the next dział's first takes 3.
void TTarvikDoSchowkaDR::DodajWiersze()
{
    const druk::ZbiorDanych &d = Zbior(QStringLiteral("D"));
    for (int r = 0; r < d.liczbaWierszy(); ++r) {
        const QVariant dzial = Pole(QStringLiteral("D"), r, "DZIAL");
        Komorka(QString());
        Komorka(dzial.toString());
        Komorka(Pole(QStringLiteral("D"), r, "NAZWA").toString());
        DodajKwotyDzialu(r);
        for (int w : Wiersze(QStringLiteral("DR"), {QStringLiteral("DZIAL")}, {dzial})) {
            Komorka(QString::number(++Lp));
            Komorka(Pole(QStringLiteral("DR"), w, "ROZDZIAL").toString());
            Komorka(Pole(QStringLiteral("DR"), w, "NAZWA").toString());
            DodajKwotyRozdzialu(w);
            Krok();
        }
        Krok();
    }
    // Two empty cells and the label fill the three description columns, so the totals start under
    // the first paragraph.
    Komorka(QString());
    Komorka(QString());
    Komorka(QStringLiteral("RAZEM PARAGRAF:"));
    DodajSumyParagrafow();
}

// ---- dział - rozdział - unit -----------------------------------------------------------------------

TTarvikDoSchowkaDRJ::TTarvikDoSchowkaDRJ(TTarvikDane &dane) : TTarvikDoSchowkaDR(dane) {}

// Adds the unit level to the inherited queries. DRJP takes R1 and R4 straight from the rows of B
// without summing, so its lookup relies on one row per dział, rozdział, unit and paragraph.
void TTarvikDoSchowkaDRJ::UstawQuery()
{
    TTarvikDoSchowkaDR::UstawQuery();
    Zdefiniuj(QStringLiteral("DRJ"), {.kolumny = QStringLiteral("B.DZIAL DZIAL, B.ROZDZIAL ROZDZIAL, B.ID_JB ID_JB, JB.URZAD URZAD"),
                                      .zlaczeniePo = ZlaczenieJednostki(),
                                      .porzadek = QStringLiteral("B.DZIAL, B.ROZDZIAL, B.ID_JB, JB.URZAD"), .klucze = true});
    Zdefiniuj(QStringLiteral("DRJP"),
              {.kolumny = QStringLiteral("B.DZIAL DZIAL, B.ROZDZIAL ROZDZIAL, B.ID_JB ID_JB, B.PAR PAR, B.PAR4 PAR4, B.R1 as R1, B.R4 as R4"),
               .porzadek = QStringLiteral("B.DZIAL, B.ROZDZIAL, B.ID_JB, B.PAR, B.PAR4")});
}

int TTarvikDoSchowkaDRJ::LiczbaKrokow()
{
    return TTarvikDoSchowkaDR::LiczbaKrokow() + Zbior(QStringLiteral("DRJ")).liczbaWierszy();
}

void TTarvikDoSchowkaDRJ::DodajNaglowekOpisu()
{
    NaglowekOpisu({QStringLiteral("Lp."), QStringLiteral("Wyszczególnienie/Jednostka"), QStringLiteral("Opis")});
}

// The key needs dział and rozdział as well as ID_JB, because one unit can appear under several
// rozdziały.
void TTarvikDoSchowkaDRJ::DodajKwotyJednostki(int wierszDRJ)
{
    DodajKwotyGrupy(QStringLiteral("DRJP"), {QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"), QStringLiteral("ID_JB")},
                    {Pole(QStringLiteral("DRJ"), wierszDRJ, "DZIAL"), Pole(QStringLiteral("DRJ"), wierszDRJ, "ROZDZIAL"),
                     Pole(QStringLiteral("DRJ"), wierszDRJ, "ID_JB")});
}

// Repeats the walk of the parent class with a third level inside it. A rozdział takes its number
// before its units: with two units the lines are 1, 2 and 3, and the next rozdział is 4.
void TTarvikDoSchowkaDRJ::DodajWiersze()
{
    const druk::ZbiorDanych &d = Zbior(QStringLiteral("D"));
    for (int r = 0; r < d.liczbaWierszy(); ++r) {
        const QVariant dzial = Pole(QStringLiteral("D"), r, "DZIAL");
        Komorka(QString());
        Komorka(dzial.toString());
        Komorka(Pole(QStringLiteral("D"), r, "NAZWA").toString());
        DodajKwotyDzialu(r);
        for (int w : Wiersze(QStringLiteral("DR"), {QStringLiteral("DZIAL")}, {dzial})) {
            const QVariant rozdzial = Pole(QStringLiteral("DR"), w, "ROZDZIAL");
            Komorka(QString::number(++Lp));
            Komorka(rozdzial.toString());
            Komorka(Pole(QStringLiteral("DR"), w, "NAZWA").toString());
            DodajKwotyRozdzialu(w);
            for (int j : Wiersze(QStringLiteral("DRJ"), {QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL")}, {dzial, rozdzial})) {
                Komorka(QString::number(++Lp));
                // The unit's name stands in the column that holds the code on the other lines, and
                // the description cell stays empty.
                Komorka(Pole(QStringLiteral("DRJ"), j, "URZAD").toString());
                Komorka(QString());
                DodajKwotyJednostki(j);
                Krok();
            }
            Krok();
        }
        Krok();
    }
    Komorka(QString());
    Komorka(QString());
    Komorka(QStringLiteral("RAZEM PARAGRAF:"));
    DodajSumyParagrafow();
}

// ---- unit - dział - rozdział -----------------------------------------------------------------------

TTarvikDoSchowkaJDR::TTarvikDoSchowkaJDR(TTarvikDane &dane) : TTarvikDoSchowka(dane) {}

// Defines one key query and one sum query for each of the three levels. J is ordered by URZAD
// first, which sets the order of the unit blocks; the lower levels are fetched by key, so their
// ordering matters only within a unit.
void TTarvikDoSchowkaJDR::UstawQuery()
{
    TTarvikDoSchowka::UstawQuery();
    Zdefiniuj(QStringLiteral("J"), {.kolumny = QStringLiteral("B.ID_JB ID_JB, JB.URZAD URZAD"), .zlaczeniePrzed = ZlaczenieJednostki(),
                                    .porzadek = QStringLiteral("JB.URZAD, B.ID_JB"), .klucze = true});
    Zdefiniuj(QStringLiteral("JPs"), {.kolumny = QStringLiteral("B.ID_JB ID_JB, B.PAR PAR, B.PAR4 PAR4, sum(B.R1) as R1, sum(B.R4) as R4"),
                                      .grupowanie = QStringLiteral("B.ID_JB, B.PAR, B.PAR4"),
                                      .porzadek = QStringLiteral("B.ID_JB, B.PAR, B.PAR4")});
    Zdefiniuj(QStringLiteral("JD"), {.kolumny = QStringLiteral("B.ID_JB ID_JB, B.DZIAL DZIAL, SDzial.NAZWA NAZWA"),
                                     .zlaczeniePrzed = ZlaczenieDzialu(), .porzadek = QStringLiteral("B.ID_JB, B.DZIAL"),
                                     .klucze = true});
    Zdefiniuj(QStringLiteral("JDPs"),
              {.kolumny = QStringLiteral("B.ID_JB ID_JB, B.DZIAL DZIAL, B.PAR PAR, B.PAR4 PAR4, sum(B.R1) as R1, sum(B.R4) as R4"),
               .grupowanie = QStringLiteral("B.ID_JB, B.DZIAL, B.PAR, B.PAR4"),
               .porzadek = QStringLiteral("B.ID_JB, B.DZIAL, B.PAR, B.PAR4")});
    Zdefiniuj(QStringLiteral("JDR"), {.kolumny = QStringLiteral("B.ID_JB ID_JB, B.DZIAL DZIAL, B.ROZDZIAL ROZDZIAL, SRozdz.NAZWA NAZWA"),
                                      .zlaczeniePrzed = ZlaczenieRozdzialu(),
                                      .porzadek = QStringLiteral("B.ID_JB, B.DZIAL, B.ROZDZIAL"), .klucze = true});
    Zdefiniuj(QStringLiteral("JDRPs"),
              {.kolumny = QStringLiteral("B.ID_JB ID_JB, B.DZIAL DZIAL, B.ROZDZIAL ROZDZIAL, B.PAR PAR, B.PAR4 PAR4, "
                                         "sum(B.R1) as R1, sum(B.R4) as R4"),
               .grupowanie = QStringLiteral("B.ID_JB, B.DZIAL, B.ROZDZIAL, B.PAR, B.PAR4"),
               .porzadek = QStringLiteral("B.ID_JB, B.DZIAL, B.ROZDZIAL, B.PAR, B.PAR4")});
}

int TTarvikDoSchowkaJDR::LiczbaKrokow()
{
    return TTarvikDoSchowka::LiczbaKrokow() + Zbior(QStringLiteral("J")).liczbaWierszy() + Zbior(QStringLiteral("JD")).liczbaWierszy()
         + Zbior(QStringLiteral("JDR")).liczbaWierszy();
}

// Five captions, because units, działy and rozdziały each have their own column here; each line in
// DodajWiersze must write five cells before its amounts.
void TTarvikDoSchowkaJDR::DodajNaglowekOpisu()
{
    NaglowekOpisu({QStringLiteral("Lp."), QStringLiteral("Wyszczególnienie"), QStringLiteral("Dział"), QStringLiteral("Rozdział"),
                   QStringLiteral("Opis")});
}

void TTarvikDoSchowkaJDR::DodajKwotyJednostki(int wierszJ)
{
    DodajKwotyGrupy(QStringLiteral("JPs"), {QStringLiteral("ID_JB")}, {Pole(QStringLiteral("J"), wierszJ, "ID_JB")});
}

void TTarvikDoSchowkaJDR::DodajKwotyDzialu(int wierszJD)
{
    DodajKwotyGrupy(QStringLiteral("JDPs"), {QStringLiteral("ID_JB"), QStringLiteral("DZIAL")},
                    {Pole(QStringLiteral("JD"), wierszJD, "ID_JB"), Pole(QStringLiteral("JD"), wierszJD, "DZIAL")});
}

// The unit is part of the key, so the amounts are those of this unit alone and not of the whole
// rozdział.
void TTarvikDoSchowkaJDR::DodajKwotyRozdzialu(int wierszJDR)
{
    DodajKwotyGrupy(QStringLiteral("JDRPs"), {QStringLiteral("ID_JB"), QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL")},
                    {Pole(QStringLiteral("JDR"), wierszJDR, "ID_JB"), Pole(QStringLiteral("JDR"), wierszJDR, "DZIAL"),
                     Pole(QStringLiteral("JDR"), wierszJDR, "ROZDZIAL")});
}

// Nests działy under units and rozdziały under działy, matching by ID_JB and then by ID_JB with
// dział. Numbers go to rozdział lines only and continue from one unit to the next.
void TTarvikDoSchowkaJDR::DodajWiersze()
{
    const druk::ZbiorDanych &j = Zbior(QStringLiteral("J"));
    for (int r = 0; r < j.liczbaWierszy(); ++r) {
        const QVariant id = Pole(QStringLiteral("J"), r, "ID_JB");
        Komorka(QString());
        Komorka(Pole(QStringLiteral("J"), r, "URZAD").toString());
        Komorka(QString());
        Komorka(QString());
        Komorka(QString());
        DodajKwotyJednostki(r);
        for (int d : Wiersze(QStringLiteral("JD"), {QStringLiteral("ID_JB")}, {id})) {
            const QVariant dzial = Pole(QStringLiteral("JD"), d, "DZIAL");
            Komorka(QString());
            Komorka(QString());
            Komorka(dzial.toString());
            Komorka(QString());
            Komorka(Pole(QStringLiteral("JD"), d, "NAZWA").toString());
            DodajKwotyDzialu(d);
            for (int w : Wiersze(QStringLiteral("JDR"), {QStringLiteral("ID_JB"), QStringLiteral("DZIAL")}, {id, dzial})) {
                Komorka(QString::number(++Lp));
                Komorka(QString());
                Komorka(QString());
                Komorka(Pole(QStringLiteral("JDR"), w, "ROZDZIAL").toString());
                Komorka(Pole(QStringLiteral("JDR"), w, "NAZWA").toString());
                DodajKwotyRozdzialu(w);
                Krok();
            }
            Krok();
        }
        Krok();
    }
    // Four empty cells and the label make up the five description columns.
    for (int i = 0; i < 4; ++i)
        Komorka(QString());
    Komorka(QStringLiteral("RAZEM PARAGRAF:"));
    DodajSumyParagrafow();
}
