/*
 * Loads, saves and sums the non-expiring expenditure rows. RodzinaNWS lays out the tables and has
 * rows and remarks moved between memory and the database. The module works on the loaded rows:
 * LiczZbiorczeNWS replaces them with a group's sums, LiczPodsumowania derives the chapter and
 * section tables from them. The refills done here go through wypelnijNWS, which drops an open edit
 * and leaves the cursor on the first row, so callers post before and reposition after where that
 * matters. Amounts are added as whole grosze and stored as złoty.
 */
#include "reports/revenue/non-expiring/dmSprawJB_NWS.h"

#include "reports/framework/OpisTypuSprawozdania.h"
#include "reports/framework/DodatkiSprawozdania.h"
#include "reports/framework/LiczbaKontrolna.h"
#include "reports/framework/SlownikiKlasyfikacji.h"
#include "reports/framework/SumyGrupowe.h"
#include "reports/framework/TabeleSprawozdan.h"
#include "reports/framework/WierszeSprawozdania.h"
#include "reports/framework/WylaczoneKontrolki.h"
#include "reports/framework/ZakresSum.h"
#include "platform/base/Errors.h"
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/MemTable.h"
#include "platform/db/Statement.h"

#include <cmath>
#include <map>

namespace {

// Null, empty and blank text become the same empty string and padding goes, so codes that differ
// just in outer blanks meet in one chapter.
QString tekstNWS(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

// Złoty to whole grosze, null as 0. Rounding matters because 19.99 * 100 comes out just under 1999
// in binary and truncation would give 1998; halves go away from zero, -0.125 giving -13.
qint64 groszeNWS(const QVariant &v)
{
    return v.isNull() ? 0 : std::llround(v.toDouble() * 100.0);
}

// An unchecked cast: RodzinaNWS must be given an NWS module. The constructor of TdtmSprawJB_NWS
// creates the family for itself, which keeps this true.
TdtmSprawJB_NWS &nws(TdtmSprawJB &modul)
{
    return static_cast<TdtmSprawJB_NWS &>(modul);
}

void sprawdzTypNWS(const QString &typ)
{
    if (typ != TdtmSprawJB_NWS::Typ())
        throw EAbstractError(QStringLiteral("Typ sprawozdania \"%1\" nie jest sprawozdaniem o wydatkach niewygasających.")
                                 .arg(typ));
}

// Puts rows straight into a memory table that the form may hold read-only
// (an approved version shown before), its handlers and controls held back.
void wypelnijNWS(db::MemTable &mem, std::vector<QVector<QVariant>> &&wiersze)
{
    WylaczoneKontrolki wk(mem);
    if (!mem.active())
        mem.open();
    // An open edit is discarded, not posted. LiczPodsumowania and Zapisz therefore post MemNWS
    // before they get here; for LiczZbiorczeNWS the row being typed is replaced anyway.
    if (mem.isEditing())
        mem.cancel();
    mem.emptyTable();
    // The constructor limits R1 and R4 to what the columns keep. Sums of many rows may pass that
    // limit, so it is lifted until this function returns.
    ZakresSum::BezZakresu bezZakresu(mem);
    mem.appendRows(std::move(wiersze));
    mem.first();
}

void oproznij(db::MemTable &mem)
{
    wypelnijNWS(mem, {});
}

// The blank row a new report starts with (no classification but perhaps the
// section the cell check proposed for it, no amount to the cent, no remark)
// is no row of the report.
void usunPusteWierszeNWS(db::MemTable &mem)
{
    QVector<int> pola;
    for (const char *p : {"ROZDZIAL", "PAR", "PAR4", "UWAGI"})
        pola << mem.fieldByName(QLatin1String(p)).index();
    const int r1 = mem.fieldByName(QStringLiteral("R1")).index();
    const int r4 = mem.fieldByName(QStringLiteral("R4")).index();
    std::vector<QVector<QVariant>> zostaja;
    bool byly = false;
    for (int r = 0; r < mem.recordCount(); ++r) {
        // Compared in grosze, so 0.004 rounds to 0 and counts as no amount, while 0.01 keeps the
        // row.
        bool pusty = groszeNWS(mem.rowValue(r, r1)) == 0 && groszeNWS(mem.rowValue(r, r4)) == 0;
        for (int i : pola)
            pusty = pusty && tekstNWS(mem.rowValue(r, i)).isEmpty();
        if (pusty) {
            byly = true;
            continue;
        }
        QVector<QVariant> w(mem.fieldCount());
        for (int i = 0; i < w.size(); ++i)
            w[i] = mem.rowValue(r, i);
        zostaja.push_back(std::move(w));
    }
    // Refilled only when a row was dropped; otherwise the table and its cursor stay as they are.
    if (byly)
        wypelnijNWS(mem, std::move(zostaja));
}

} // namespace

// ---- the family ------------------------------------------------------------------------------------------

QVector<RodzinaSprawozdan::Tabela> RodzinaNWS::UkladPamieci() const
{
    using FT = db::FieldType;
    // LiczPodsumowania builds its rows by position, in this field order and that of dzialy below;
    // a field inserted or moved here has to be matched there.
    const QVector<db::FieldDef> rozdzialy{{QStringLiteral("IDSPRAW"), FT::Integer},
                                          {QStringLiteral("DZIAL"), FT::String, 3},
                                          {QStringLiteral("ROZDZIAL"), FT::String, 5},
                                          // The control number: room for a long chapter's, never cut.
                                          {QStringLiteral("PAR"), FT::String, 12},
                                          {QStringLiteral("R1"), FT::Float},
                                          {QStringLiteral("R4"), FT::Float},
                                          {QStringLiteral("JESTU"), FT::String, 1}};
    const QVector<db::FieldDef> dzialy{{QStringLiteral("IDSPRAW"), FT::Integer},
                                       {QStringLiteral("DZIAL"), FT::String, 3},
                                       {QStringLiteral("R1"), FT::Float},
                                       {QStringLiteral("R4"), FT::Float}};
    // The names are the link to the constructor, which fetches the tables by them. MemNWS takes
    // its fields from the definition of JBNWS, so the code finds its columns by name.
    return {{QStringLiteral("MemNWS"), TabeleSprawozdan::PolaPamieci(QStringLiteral("JBNWS")), QStringLiteral("SrcNWS")},
            {QStringLiteral("MemNWS_S"), rozdzialy, QStringLiteral("SrcNWS_S")},
            {QStringLiteral("MemNWS_Dzial"), dzialy, QStringLiteral("SrcNWS_Dzial")}};
}

void RodzinaNWS::Wczytaj(TdtmSprawJB &modul, const QString &typ, int IDSPRAW)
{
    sprawdzTypNWS(typ);
    TdtmSprawJB_NWS &m = nws(modul);
    // The summaries belong to the version shown: none until they are computed.
    oproznij(*m.MemNWS_S);
    oproznij(*m.MemNWS_Dzial);
    m.Wiersze().wczytaj(IDSPRAW, *m.MemNWS, typ);
    m.Dodatki().wczytajUwagi(IDSPRAW, *m.MemUwagi);
}

void RodzinaNWS::Zapisz(TdtmSprawJB &modul, int IDSPRAW, bool LiczSume, const KluczSprawozdania &klucz)
{
    sprawdzTypNWS(klucz.TYPSPR);
    TdtmSprawJB_NWS &m = nws(modul);
    db::MemTable &mem = *m.MemNWS;
    if (!mem.active())
        mem.open();
    // Posted before the blank rows go: the refill would cancel the edit and lose the last typed
    // row.
    if (mem.isEditing())
        mem.post();
    usunPusteWierszeNWS(mem);
    // The report is saved without a control sum: asked for one, it is 0,
    // never what another report's save left.
    if (LiczSume)
        m.SumaKwot = 0;
    // The rows and the remarks record: the module's one transaction.
    const QString tabela = QStringLiteral("JBNWS");
    // LiczSume is false here whatever the caller passed; the parameter does no more than reset
    // SumaKwot above.
    m.Wiersze().zapiszWiersze({.kod = klucz.TYPSPR,
                               .IDSPRAW = IDSPRAW,
                               .klucz = klucz,
                               .tekstWstawiania = TabeleSprawozdan::TekstWstawiania(tabela),
                               .tekstUsuwania = TabeleSprawozdan::TekstUsuwania(tabela),
                               .LiczSume = false},
                              mem);
    m.Dodatki().zapiszUwagi(IDSPRAW, klucz, *m.MemUwagi);
}

void RodzinaNWS::OtworzSlownikiTypu(TdtmSprawJB &modul, const QString &typ)
{
    sprawdzTypNWS(typ);
    db::MemTable &mem = *nws(modul).MemNWS;
    // Chapters are opened for the section of the current row; with no row the section is empty.
    const QString dzial = mem.active() && !mem.isEmpty() ? mem.fieldByName(QStringLiteral("DZIAL")).asString() : QString();
    modul.Slowniki().otworzRozdzialy(*modul.rxqrS_Rozdz, dzial);
}

// MemNWS and MemUwagi are the tables Wczytaj loads; the summaries are held back by wypelnijNWS
// itself. A call here needs its matching WznowKontrolki.
void RodzinaNWS::WstrzymajKontrolki(TdtmSprawJB &modul)
{
    nws(modul).MemNWS->disableControls();
    modul.MemUwagi->disableControls();
}

void RodzinaNWS::WznowKontrolki(TdtmSprawJB &modul)
{
    nws(modul).MemNWS->enableControls();
    modul.MemUwagi->enableControls();
}

// ---- the module ------------------------------------------------------------------------------------------

TdtmSprawJB_NWS::TdtmSprawJB_NWS(QObject *owner, const KontekstSesji *kontekst)
    : TdtmSprawJB(owner, std::make_unique<RodzinaNWS>(), kontekst),
      MemNWS(Pamiec(QStringLiteral("MemNWS"))),
      MemNWS_S(Pamiec(QStringLiteral("MemNWS_S"))),
      MemNWS_Dzial(Pamiec(QStringLiteral("MemNWS_Dzial"))),
      SrcNWS(Zrodlo(MemNWS)),
      SrcNWS_S(Zrodlo(MemNWS_S)),
      SrcNWS_Dzial(Zrodlo(MemNWS_Dzial))
{
    setObjectName(QStringLiteral("dtmSprawJB_NWS"));
    const QStringList klasyfikacja{QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"), QStringLiteral("PAR"),
                                   QStringLiteral("PAR4")};
    // Not unique: a classification may be repeated.
    MemNWS->addIndex({.name = QStringLiteral("PrIndex"), .fields = klasyfikacja});
    MemNWS_S->addIndex({.name = QStringLiteral("PrIndex"), .fields = {QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL")}});
    MemNWS_Dzial->addIndex({.name = QStringLiteral("PrIndex"), .fields = {QStringLiteral("DZIAL")}});
    for (db::MemTable *t : {MemNWS, MemNWS_S, MemNWS_Dzial}) {
        t->createTable();
        t->setIndexName(QStringLiteral("PrIndex"));
        // The rows take what their columns keep; the sums are filled whole.
        ZakresSum::Ogranicz(*t, {QStringLiteral("R1"), QStringLiteral("R4")});
    }
}

const QString &TdtmSprawJB_NWS::Typ()
{
    static const QString t = QStringLiteral("NWS");
    return t;
}

// Adds up the members' reports in the database and puts the result in place of the rows of MemNWS;
// nothing is saved here. Lines with the same four codes merge: plans of 100.00 and 250.50 in two
// units give one row with 350.50. On failure the answer is false, with the reason passed to
// ustawBlad.
bool TdtmSprawJB_NWS::LiczZbiorczeNWS()
{
    wyczyscBlad();
    try {
        const KontekstSesji k = Kontekst();
        const KluczSprawozdania grupa{
            .ID_JST = k.ID_JST, .ID_JB = k.ID_JB, .okres = k.okres(), .TYPSPR = Typ(), .PODTYP = 0, .CZAST = 0};
        db::Database *baza = BazaSprawozdan();
        if (!baza)
            throw EDatabaseError(QStringLiteral("Brak bazy danych sprawozdań."));
        db::Statement st(*baza, QStringLiteral("SELECT s.DZIAL, s.ROZDZIAL, s.PAR, s.PAR4, SUM(s.R1) AS R1, SUM(s.R4) AS R4 "
                                               "FROM JBNWS s WHERE ")
                                    + SumyGrupowe::WarunekWersji(QStringLiteral("s.IDSPRAW"))
                                    + QStringLiteral(" GROUP BY s.DZIAL, s.ROZDZIAL, s.PAR, s.PAR4 "
                                                     "ORDER BY s.DZIAL, s.ROZDZIAL, s.PAR, s.PAR4"));
        SumyGrupowe::Wiaz(st, grupa);
        st.exec();
        // In the order of the SELECT list, so column i of the query goes to field pola[i]: 0 to 3
        // the codes, 4 and 5 the amounts.
        const QVector<int> pola{MemNWS->fieldByName(QStringLiteral("DZIAL")).index(),
                                MemNWS->fieldByName(QStringLiteral("ROZDZIAL")).index(),
                                MemNWS->fieldByName(QStringLiteral("PAR")).index(),
                                MemNWS->fieldByName(QStringLiteral("PAR4")).index(),
                                MemNWS->fieldByName(QStringLiteral("R1")).index(),
                                MemNWS->fieldByName(QStringLiteral("R4")).index()};
        std::vector<QVector<QVariant>> wiersze;
        while (st.next()) {
            QVector<QVariant> w(MemNWS->fieldCount());
            for (int i = 0; i < 4; ++i)
                w[pola[i]] = tekstNWS(st.value(i));
            // Through grosze and back, which strips the binary residue a database SUM may carry.
            for (int i = 4; i < 6; ++i)
                w[pola[i]] = double(groszeNWS(st.value(i))) / 100.0;
            wiersze.push_back(std::move(w));
        }
        // The table is touched after the last row was read, so an error before this point leaves
        // the previous rows in place.
        wypelnijNWS(*MemNWS, std::move(wiersze));
        return true;
    } catch (const std::exception &e) {
        ustawBlad(e);
        return false;
    }
}

// One pass over the rows gathers each chapter's sums and paragraph codes, then the sections are
// summed from the chapters and both tables refilled. With no rows both end up empty. It posts an
// open edit, so the form calls it on cursor movement only when nothing is being typed.
void TdtmSprawJB_NWS::LiczPodsumowania()
{
    if (!MemNWS->active())
        MemNWS->open();
    if (MemNWS->isEditing())
        MemNWS->post();
    const int fDzial = MemNWS->fieldByName(QStringLiteral("DZIAL")).index();
    const int fRozdzial = MemNWS->fieldByName(QStringLiteral("ROZDZIAL")).index();
    const int fPar = MemNWS->fieldByName(QStringLiteral("PAR")).index();
    const int fPar4 = MemNWS->fieldByName(QStringLiteral("PAR4")).index();
    const int fR1 = MemNWS->fieldByName(QStringLiteral("R1")).index();
    const int fR4 = MemNWS->fieldByName(QStringLiteral("R4")).index();

    struct Suma {
        QStringList paragrafy;
        qint64 r1 = 0, r4 = 0;
    };
    // A sorted map: rows of one chapter need not be adjacent, and the summary comes out by
    // section, then chapter.
    std::map<std::pair<QString, QString>, Suma> rozdzialy;
    for (int r = 0; r < MemNWS->recordCount(); ++r) {
        Suma &s = rozdzialy[{tekstNWS(MemNWS->rowValue(r, fDzial)), tekstNWS(MemNWS->rowValue(r, fRozdzial))}];
        // The two parts join as text, "605" and "0" to "6050". A repeated classification enters
        // the list again, so the control number is computed from both entries.
        s.paragrafy << tekstNWS(MemNWS->rowValue(r, fPar)) + tekstNWS(MemNWS->rowValue(r, fPar4));
        s.r1 += groszeNWS(MemNWS->rowValue(r, fR1));
        s.r4 += groszeNWS(MemNWS->rowValue(r, fR4));
    }
    const QVariant IDSPRAW = MemSprawozd->active() && !MemSprawozd->isEmpty()
        ? MemSprawozd->fieldByName(QStringLiteral("IDSPRAW")).value()
        : QVariant();
    std::vector<QVector<QVariant>> wierszeRozdzialow;
    std::map<QString, std::pair<qint64, qint64>> dzialy;
    for (const auto &[kod, s] : rozdzialy) {
        const qint64 kontrolna = LiczbaKontrolnaRozdzialu(kod.first, kod.second, s.paragrafy);
        wierszeRozdzialow.push_back({IDSPRAW, kod.first, kod.second, QString::number(kontrolna), double(s.r1) / 100.0,
                                     double(s.r4) / 100.0, QVariant()});
        // A new section starts at 0 and 0. Chapters of 10.10 and 20.20 add as 1010 + 2020 = 3030
        // and give 30.30, with no drift from binary fractions.
        auto &d = dzialy[kod.first];
        d.first += s.r1;
        d.second += s.r4;
    }
    std::vector<QVector<QVariant>> wierszeDzialow;
    for (const auto &[dzial, s] : dzialy)
        wierszeDzialow.push_back({IDSPRAW, dzial, double(s.first) / 100.0, double(s.second) / 100.0});
    wypelnijNWS(*MemNWS_S, std::move(wierszeRozdzialow));
    wypelnijNWS(*MemNWS_Dzial, std::move(wierszeDzialow));
    // The refill left MemNWS_S on its first row; this returns it to the chapter of the current
    // MemNWS row.
    PokazPodsumowanieRozdzialu();
}

// Moves the cursor of MemNWS_S alone; that of MemNWS stays. False when either table is inactive or
// empty.
bool TdtmSprawJB_NWS::PokazPodsumowanieRozdzialu()
{
    if (!MemNWS->active() || MemNWS->isEmpty() || !MemNWS_S->active() || MemNWS_S->isEmpty())
        return false;
    // Both codes are trimmed just as tekstNWS trimmed them for the summary's keys; untrimmed, a
    // padded code could miss its chapter.
    return MemNWS_S->locate(QStringLiteral("DZIAL;ROZDZIAL"),
                            QVariantList{MemNWS->fieldByName(QStringLiteral("DZIAL")).asString().trimmed(),
                                         MemNWS->fieldByName(QStringLiteral("ROZDZIAL")).asString().trimmed()});
}

// Table, type and template names repeat those used above and in WydrukNWS and have to change
// together. uklad asks a temporary RodzinaNWS, so the declared layout is the module's own. In
// kolumny the entries go in pairs, package name then column: "P" fills R1, "W" fills R4, and one
// name left out would shift the rest.
void ZadeklarujTypyNWS()
{
    TypySprawozdan::Zadeklaruj({
        .kod = QStringLiteral("NWS"),
        .rodzina = QStringLiteral("NWS"),
        .tabelaGlowna = QStringLiteral("MemNWS"),
        .tabeleWierszy = {QStringLiteral("JBNWS")},
        .uklad = [] { return RodzinaNWS().UkladPamieci(); },
        .symbol = QStringLiteral("Rb28 - NWS"),
        .tytul = QStringLiteral("Rb28 - NWS"),
        .szablony = {{.plik = QStringLiteral("jb_frSpr_NWS.frf")}, {.plik = QStringLiteral("jb_frSpr_NWS_epodpis.frf")}, {.plik = QStringLiteral("jb_frSprNWS_csv.frf")}, {.plik = QStringLiteral("jb_frSpr_Dzial_NWS.frf")}, {.plik = QStringLiteral("jb_frSpr_Dzia_NWS.frf")}},
        .otwieracz = QStringLiteral("InpNWSJB.OtworzSprawozdanie"),
        .slownikiKlasyfikacji = true,
        .czlonyArchiwum = {{.tabela = QStringLiteral("JBNWS"), .kod = QStringLiteral("NWS"), .plik = QStringLiteral("JBNWS.dbf"), .miejsce = 7}},
        .etapArchiwum = OpisTypuSprawozdania::EtapArchiwum::Sprawozdania,
        .kolejnoscArchiwum = 5,
        .archiwum = OpisTypuSprawozdania::Archiwum::Sprawozdan,
        .tabeleKopii = {{QStringLiteral("JBNWS")}},
        // Read from packages, not written to them.
        .odczytPaczki = {.element = QStringLiteral("Rb-28nws"),
                         .wiersze = OpisTypuSprawozdania::OdczytPaczki::Wiersze::Lista,
                         .sekcje = {{.element = QStringLiteral("Pozycje"), .tabela = QStringLiteral("JBNWS"),
                                     .kolumny = {QStringLiteral("Dzial"), QStringLiteral("DZIAL"), QStringLiteral("Rozdzial"),
                                                 QStringLiteral("ROZDZIAL"), QStringLiteral("Paragraf"), QStringLiteral("PAR"),
                                                 QStringLiteral("P4"), QStringLiteral("Par4"), QStringLiteral("P"), QStringLiteral("R1"),
                                                 QStringLiteral("W"), QStringLiteral("R4"), QStringLiteral("Uwagi"), QStringLiteral("UWAGI")}}}},
        // Summed by classification, in its order, with a blank description.
        .sumaGrupowa = {.krok = OpisTypuSprawozdania::SumaGrupowa::Krok::Wiersze, .kolejnosc = 11,
                        .strony = {{.tabela = QStringLiteral("JBNWS"),
                                    .klucze = {{QStringLiteral("DZIAL"), 3}, {QStringLiteral("ROZDZIAL"), 5},
                                               {QStringLiteral("PAR"), 3}, {QStringLiteral("PAR4"), 1}},
                                    .kwoty = {QStringLiteral("R1"), QStringLiteral("R4")}, .zOpisem = true,
                                    .porzadek = QStringLiteral("db.DZIAL, db.ROZDZIAL, db.PAR, db.PAR4")}}},
        .przycisk = QStringLiteral("btnInpnws"),
    });
}
