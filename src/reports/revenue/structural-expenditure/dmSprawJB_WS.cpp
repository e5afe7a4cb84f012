/*
 * Keeps an Rb-WS version in memory tables and moves it to and from the database. RodzinaWS
 * describes the tables and does the loading and saving on the module passed to it, while
 * TdtmSprawJB_WS sets up fields and events, creates the rows of a new report and fills a group's
 * report from its members. A posted row reaches the form's recomputation through PoZapisieWiersza,
 * so loading and the group fill hold the table events first. Creating rows raises on failure,
 * whereas the group fill reports it and answers false.
 */
#include "reports/revenue/structural-expenditure/dmSprawJB_WS.h"

#include "reports/framework/OpisTypuSprawozdania.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "reports/framework/DodatkiSprawozdania.h"
#include "reports/framework/SumyGrupowe.h"
#include "reports/framework/TabeleSprawozdan.h"
#include "reports/framework/WierszeSprawozdania.h"
#include "reports/framework/ZakresSum.h"
#include "reports/framework/drzewo/KwotyDrzewa.h"
#include "reports/framework/drzewo/PozycjeSlownika.h"
#include "reports/framework/drzewo/SumyDrzewa.h"
#include "reports/framework/drzewo/WidokZaokraglony.h"
#include "reports/framework/formularz/wiersz/ModulJednegoWiersza.h"
#include "reports/framework/sesja/dmInpJB.h"
#include "platform/base/Errors.h"
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/MemTable.h"
#include "platform/db/Statement.h"

#include <cmath>

namespace {

// One code selects the stored rows, the parameter, the dictionary positions and the group's key,
// so it must agree with the code declared in ZadeklarujTypyWS.
const QString kTypModuluWS = QStringLiteral("WS");

// The family receives the base module and therefore finds its tables by name. The name has to be
// one listed in UkladPamieci, since the pointer is dereferenced at once.
db::MemTable &tabelaModuluWS(TdtmSprawJB &modul, const char *nazwa)
{
    return *modul.Pamiec(QString::fromLatin1(nazwa));
}

} // namespace

// ---- the family --------------------------------------------------------------------------------------

QVector<db::FieldDef> RodzinaWS::PolaWS()
{
    QVector<db::FieldDef> pola = TabeleSprawozdan::PolaPamieci(QStringLiteral("JBWS"));
    // LP exists in memory only: the texts that write and delete rows in Zapisz are made from the
    // JBWS description, not from this list.
    pola << db::FieldDef{QStringLiteral("LP"), db::FieldType::Integer};
    return pola;
}

QVector<RodzinaSprawozdan::Tabela> RodzinaWS::UkladPamieci() const
{
    using FT = db::FieldType;
    // The exact and the rounded rows share one layout, so either can stand behind the same grid.
    // The constructor looks the tables up by these names, so a renamed entry must be changed there
    // too.
    return {{QStringLiteral("MemWS"), PolaWS(), QStringLiteral("SrcWS")},
            {QStringLiteral("MemWSR"), PolaWS(), QStringLiteral("SrcWSR")},
            {QStringLiteral("MemS_SprPoz"),
             {{QStringLiteral("ID_S_SRPPO"), FT::Integer},
              {QStringLiteral("NAZWA"), FT::String, 255},
              {QStringLiteral("KOLEJ"), FT::Integer},
              {QStringLiteral("PARENT"), FT::Integer}},
             QStringLiteral("SrcS_SprPoz")}};
}

void RodzinaWS::Wczytaj(TdtmSprawJB &modul, const QString &, int IDSPRAW)
{
    // This guard lasts to the end of the method and so covers the remarks and the parameter as
    // well, while the hold on the MemWS events ends with the inner block.
    BezKontroliLiczb bezKontroli;
    {
        // Loaded rows are the version as stored: no sums, no checks.
        db::MemTable &ws = tabelaModuluWS(modul, "MemWS");
        drzewo::WstrzymaneZdarzenia wstrzymane(ws, {QStringLiteral("PREV"), QStringLiteral("CURR")});
        modul.Wiersze().wczytaj(IDSPRAW, ws, kTypModuluWS);
    }
    DodatkiSprawozdania dodatki = modul.Dodatki();
    dodatki.wczytajUwagi(IDSPRAW, *modul.MemUwagi);
    dodatki.wczytajParametry(IDSPRAW, kTypModuluWS, modul.Kontekst().DKON, *modul.MemSprawozdparams);
}

void RodzinaWS::Zapisz(TdtmSprawJB &modul, int IDSPRAW, bool LiczSume, const KluczSprawozdania &klucz)
{
    // The rows, the remarks record and the parameter: the module's one transaction.
    if (LiczSume)
        modul.SumaKwot = 0;
    const WierszeSprawozdania::Zapis zapis{.kod = kTypModuluWS,
                                           .IDSPRAW = IDSPRAW,
                                           .klucz = klucz,
                                           .tekstWstawiania = TabeleSprawozdan::TekstWstawiania(QStringLiteral("JBWS")),
                                           .tekstUsuwania = TabeleSprawozdan::TekstUsuwania(QStringLiteral("JBWS")),
                                           .LiczSume = LiczSume};
    // The writer's result is added to the module's total, not assigned. The total starts from zero
    // only when LiczSume is set; otherwise it continues from its earlier value.
    modul.DodajDoSumyKwot(modul.Wiersze().zapiszWiersze(zapis, tabelaModuluWS(modul, "MemWS")));
    DodatkiSprawozdania dodatki = modul.Dodatki();
    dodatki.zapiszUwagi(IDSPRAW, klucz, *modul.MemUwagi);
    dodatki.zapiszParametry(IDSPRAW, *modul.MemSprawozdparams);
}

// Has to be followed by WznowKontrolki, which releases the same two tables; a table added to one
// method belongs in the other too. MemWSR is not held here.
void RodzinaWS::WstrzymajKontrolki(TdtmSprawJB &modul)
{
    tabelaModuluWS(modul, "MemWS").disableControls();
    modul.MemUwagi->disableControls();
}

void RodzinaWS::WznowKontrolki(TdtmSprawJB &modul)
{
    tabelaModuluWS(modul, "MemWS").enableControls();
    modul.MemUwagi->enableControls();
}

// ---- the module ----------------------------------------------------------------------------------------

TdtmSprawJB_WS::TdtmSprawJB_WS(QObject *owner, const KontekstSesji *kontekst)
    : TdtmSprawJB(owner, std::make_unique<RodzinaWS>(), kontekst),
      MemWS(Pamiec(QStringLiteral("MemWS"))),
      MemWSR(Pamiec(QStringLiteral("MemWSR"))),
      MemS_SprPoz(Pamiec(QStringLiteral("MemS_SprPoz"))),
      SrcWS(Zrodlo(MemWS)),
      SrcWSR(Zrodlo(MemWSR)),
      SrcS_SprPoz(Zrodlo(MemS_SprPoz))
{
    setObjectName(QStringLiteral("dtmSprawJB_WS"));
    // Members are initialised in the order of their declaration, and each source is looked up from
    // its table, so the tables must stay declared before the sources.
    przygotujPola();
}

void TdtmSprawJB_WS::przygotujPola()
{
    for (db::MemTable *m : {MemWS, MemWSR}) {
        // The table is created first because the index and the amount fields set up next refer to
        // its fields.
        m->createTable();
        m->setIndexFieldNames(QStringLiteral("KOLEJ"));
        const bool zaokraglona = m == MemWSR;
        // The pattern asks for two to five decimals: 1234.5 is padded to two, while 0.12345 keeps
        // all five.
        drzewo::PrzygotujKwoty(*m, zaokraglona, QStringLiteral("Kwota wydatków"), QStringLiteral("#0.00###"));
        // Every posted amount refreshes the parent sums, unless they are held.
        m->afterPost = [this](db::DataSet &) {
            // Both tests are needed: the callback is empty while no form has set it, and calling
            // an empty std::function throws.
            if (!SumyWstrzymane && PoZapisieWiersza)
                PoZapisieWiersza();
        };
    }
    // The rounded copy is for viewing only.
    MemWSR->beforeEdit = &drzewo::WidokZaokraglony::OdmowEdycji;
    MemWSR->beforeInsert = &drzewo::WidokZaokraglony::OdmowEdycji;
    MemS_SprPoz->createTable();
}

void TdtmSprawJB_WS::UtworzPozycjeWS(int IDSPRAW, const KluczSprawozdania &klucz)
{
    db::Database *slownik = BazaSlownikow();
    db::Database *raporty = BazaSprawozdan();
    // Both connections are tested before anything is read or written, so a missing one leaves
    // MemS_SprPoz and JBWS as they were.
    if (!slownik || !raporty)
        throw EDatabaseError(QStringLiteral("Brak bazy danych sprawozdań."));
    const drzewo::SlownikPozycji s = drzewo::SlownikPozycji::Sprpoz();
    // The list is read once and used for both MemS_SprPoz and the new rows, so the two describe
    // the same positions.
    const QVector<QVariantList> pozycje = drzewo::PozycjeOkresu(*slownik, s, kTypModuluWS, klucz.okres);
    drzewo::WypelnijPozycje(*MemS_SprPoz, pozycje);
    // The column names and the values come from the same dictionary description and must match in
    // order.
    drzewo::UtworzWiersze(*raporty, {.tabela = QStringLiteral("JBWS"),
                                     .IDSPRAW = IDSPRAW,
                                     .klucz = klucz,
                                     .kolumnyPozycji = s.kolumny,
                                     .pozycje = pozycje,
                                     .stale = {}});
}

// The members' totals are collected by one grouped query into a hash, then the open rows are
// walked and matched by position. Only MemWS changes here; JBWS receives the sums when the report
// is saved.
bool TdtmSprawJB_WS::GrupSumuj()
{
    try {
        db::Database *baza = BazaSprawozdan();
        if (!baza)
            throw EDatabaseError(QStringLiteral("Brak bazy danych sprawozdań."));
        // Having no open header or no rows counts as success, because there is nothing to fill.
        if (!MemSprawozd->active() || MemSprawozd->isEmpty() || !MemWS->active() || MemWS->isEmpty())
            return true;
        auto h = [this](const char *n) { return MemSprawozd->fieldByName(QString::fromLatin1(n)); };
        // The group and its period are taken from the current header record, so MemSprawozd must
        // stand on the report being filled.
        const KluczSprawozdania grupa{.ID_JST = h("ID_JST").asInteger(),
                                      .ID_JB = h("ID_JB").asInteger(),
                                      .okres = OkresSprawozdawczy(Rok{h("ROK").asString()}, KodOkresu{h("OKRES").asString()},
                                                                  h("OKRES2").asInteger()),
                                      .TYPSPR = kTypModuluWS,
                                      .PODTYP = 0,
                                      .CZAST = 0};
        db::Statement st(*baza, QStringLiteral("SELECT B.ID_S_SPRPO, SUM(B.PREV) AS SPREV, SUM(B.CURR) AS SCURR FROM JBWS B "
                                               "WHERE ")
                                    + SumyGrupowe::WarunekWersji(QStringLiteral("B.IDSPRAW"))
                                    + QStringLiteral(" GROUP BY B.ID_S_SPRPO ORDER BY B.ID_S_SPRPO"));
        // WarunekWersji put the condition into the text and Wiaz supplies its values, so the two
        // calls go together on one statement.
        SumyGrupowe::Wiaz(st, grupa);
        st.exec();
        // Sums to the cent, by position.
        QHash<qint64, QPair<double, double>> sumy;
        // Rounds to the nearest cent, halves away from zero: 10.126 becomes 1012.6, then 1013,
        // then 10.13. It also removes binary residue from the addition, and a null sum gives 0.
        auto grosze = [](const QVariant &v) { return double(std::llround(v.toDouble() * 100.0)) / 100.0; };
        while (st.next())
            sumy.insert(st.value(0).toLongLong(), {grosze(st.value(1)), grosze(st.value(2))});

        // The guard ends with the try block, also when an exception leaves it, so the row events
        // cannot stay held after a failure.
        drzewo::WstrzymaneZdarzenia wstrzymane(*MemWS, {QStringLiteral("PREV"), QStringLiteral("CURR")});
        // A row still being typed is closed before the cursor moves. Its amount survives when the
        // members did not report that position, and is replaced otherwise.
        if (MemWS->isEditing())
            MemWS->post();
        // The members' sums are taken whole.
        ZakresSum::BezZakresu bezZakresu(*MemWS);
        // Taken after the pending post, so that the user returns to the same row once the loop has
        // moved the cursor.
        const db::Bookmark miejsce = MemWS->getBookmark();
        db::Field &id = MemWS->fieldByName(QStringLiteral("ID_S_SPRPO"));
        // The edits leave the index field KOLEJ alone, so rows do not change place under the loop.
        for (MemWS->first(); !MemWS->eof(); MemWS->next()) {
            const auto it = sumy.constFind(id.asLargeInt());
            // An absent position differs from one reported as zero: a row holding 500.00 stays as
            // it is in the first case and becomes 0.00 in the second.
            if (it == sumy.constEnd())
                continue;
            MemWS->edit();
            MemWS->fieldByName(QStringLiteral("PREV")).setAsFloat(it->first);
            MemWS->fieldByName(QStringLiteral("CURR")).setAsFloat(it->second);
            MemWS->post();
        }
        if (MemWS->bookmarkValid(miejsce))
            MemWS->gotoBookmark(miejsce);
        return true;
    } catch (const std::exception &) {
        ZDutils::ObsluzBladLog(QString(),
                               QStringLiteral("Błąd w trakcie uzupełniania sprawozdania sumami wartości\r"
                                              "pochodzącymi z jednostek budżetowych wchodzących w skład grupy"),
                               QStringLiteral("TdtmSprawJB_WS.GrupSumuj"), true);
        return false;
    }
}

bool TdtmSprawJB_WS::JednostkaJestGrupa() const
{
    return Kontekst().JednostkaGrupowa();
}

void ZadeklarujTypyWS()
{
    // Designated initialisers must follow the member order of the structure, so a new entry cannot
    // go just anywhere. Of the dated templates, the 2010 one ends on 2014-02-28 and the 2014 one
    // starts the next day with no end, which leaves no gap.
    TypySprawozdan::Zadeklaruj({
        .kod = QStringLiteral("WS"),
        .rodzina = QStringLiteral("WS"),
        .tabelaGlowna = QStringLiteral("MemWS"),
        .tabeleWierszy = {QStringLiteral("JBWS")},
        .kodyWierszy = {{.kod = QStringLiteral("WS"), .tabela = QStringLiteral("JBWS"), .wgKolej = true}},
        .uklad = [] { return RodzinaWS().UkladPamieci(); },
        .weryfikacjaCalosci = true,
        .symbol = QStringLiteral("Rb-WS"),
        .symbol2010 = QStringLiteral("Rb-WSa"),
        .tytul = QStringLiteral("Sprawozdanie o wydatkach strukturalnych"),
        .szablony = {{.plik = QStringLiteral("jb_frSprWS.frf")}, {.plik = QStringLiteral("jb_frSprWS_epodpis.frf")},
                     {QStringLiteral("jb_frSprWS_2010.frf"), QDate(2010, 1, 1), QDate(2014, 2, 28)},
                     {QStringLiteral("jb_frSprWS_2014.frf"), QDate(2014, 3, 1), {}}},
        .otwieracz = QStringLiteral("InpWS.OtworzSprawozdanie"),
        // The number of unit reports the report covers, named by the form of the period.
        .parametrStaly = [](const QDate &koniecOkresu) {
            // The name is the same for every period and only the description changes: a period
            // ending 2013-12-31 gets "łącznym", one ending 2014-12-31 gets "skonsolidowanym
            // zbiorczym". An invalid date falls to the older wording.
            return OpisTypuSprawozdania::ParametrStaly{
                .nazwa = TdtmSprawJB_WS::NazwaParametru(),
                .opis = koniecOkresu.isValid() && koniecOkresu >= QDate(2014, 1, 1)
                            ? QStringLiteral("Liczba sprawozdań jednostkowych objętych sprawozdaniem skonsolidowanym zbiorczym")
                            : QStringLiteral("Liczba sprawozdań jednostkowych objętych sprawozdaniem łącznym")};
        },
        .czlonyArchiwum = {{.tabela = QStringLiteral("JBWS"), .kod = QStringLiteral("WS"), .plik = QStringLiteral("4"), .miejsce = 8}},
        .etapArchiwum = OpisTypuSprawozdania::EtapArchiwum::Sprawozdania,
        .kolejnoscArchiwum = 11,
        .zrodlaBufora = {{QStringLiteral("WS"), QStringLiteral("JBWS")}},
        .archiwum = OpisTypuSprawozdania::Archiwum::Sprawozdan,
        .paczka = {.element = QStringLiteral("Rb-WS"), .tabele = {QStringLiteral("JBWS")}},
        .tabeleKopii = {{QStringLiteral("JBWS")}},
        // A position's label is the beginning of its name.
        .odczytPaczki = {.wiersze = OpisTypuSprawozdania::OdczytPaczki::Wiersze::Lista,
                         .staryUklad = true,
                         .sekcje = {{.element = QStringLiteral("Pozycje"), .tabela = QStringLiteral("JBWS"),
                                     .kolumny = {QStringLiteral("P"), QStringLiteral("PREV"), QStringLiteral("B"), QStringLiteral("CURR"),
                                                 QStringLiteral("Uwagi"), QStringLiteral("UWAGI")},
                                     .slownik = QStringLiteral("WS")}},
                         .etykieta = OpisTypuSprawozdania::OdczytPaczki::Etykieta::Poczatek},
        .sumaGrupowa = {.krok = OpisTypuSprawozdania::SumaGrupowa::Krok::Wiersze, .kolejnosc = 10,
                        .strony = {OpisTypuSprawozdania::SumaGrupowa::Pozycje(QStringLiteral("JBWS"), {QStringLiteral("CURR")})}},
        .przycisk = QStringLiteral("btnInpWS"),
        // Opened for the periods ending before December 2017.
        .przyciskDo = QDate(2017, 11, 30),
    });
}
