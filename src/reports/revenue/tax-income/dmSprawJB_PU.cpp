/*
 * Loads, saves and fills the reports "P" and "U", each kept as a single record in its own memory
 * table. The family class maps a type code to its table and does the loading and saving, while the
 * module adds two ways of filling "P": summing the reports of a group's members, or taking amounts
 * from the unit's revenue report. Both first check that the version may be changed, read
 * everything from the database, and only then touch the memory row. They report failure through
 * the module's error text and a false result. The declarations at the end describe both types to
 * the rest of the program.
 */
#include "reports/revenue/tax-income/dmSprawJB_PU.h"

#include "reports/framework/OpisTypuSprawozdania.h"
#include "core/ZDutils/Zaokraglenia.h"
#include "reports/framework/DodatkiSprawozdania.h"
#include "reports/framework/NaglowkiSprawozdan.h"
#include "reports/revenue/tax-income/PolaU2.h"
#include "reports/framework/SumyGrupowe.h"
#include "reports/framework/TabeleSprawozdan.h"
#include "reports/framework/WierszeSprawozdania.h"
#include "reports/framework/WylaczoneKontrolki.h"
#include "reports/framework/ZakresSum.h"
#include "reports/framework/formularz/wiersz/ModulJednegoWiersza.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/db/Statement.h"

#include <QHash>

namespace {

// The codes are also parts of table names: pamiec() builds "MemP2" and "MemU2" from them.
const QString kPModuluPU = QStringLiteral("P");
const QString kUModuluPU = QStringLiteral("U");

// The P rows A4..A11 and the revenue paragraph each is taken from.
struct WierszPodatku {
    const char *paragraf;
    int wiersz;
    bool obnizenieStawek;   // the row has the column of lowered upper rates (U)
};
// Paragraph "032" fills row 4, that is A4W, U4, UU4 and the UUU4 fields. The rows with the flag
// set are 4 to 7, and the total U1 in WstawSumyZDochodow() adds exactly that range, so the two
// must change together.
constexpr WierszPodatku kWierszePodatkow[] = {
    {"032", 4, true},   {"031", 5, true},   {"033", 6, true},   {"034", 7, true},
    {"035", 8, false},  {"050", 9, false},  {"041", 10, false}, {"046", 11, false},
};

// Puts the row number into a field name pattern: "UUU%1R" with 4 gives "UUU4R".
QString nazwa(const char *wzor, int wiersz)
{
    return QString::fromLatin1(wzor).arg(wiersz);
}

// The family of the two reports: one memory table each, loaded and saved
// one record at a time; P with its remarks record.
class RodzinaPU : public RodzinaSprawozdan {
public:
    QVector<Tabela> UkladPamieci() const override
    {
        // The memory fields are taken from the definitions of the stored tables, so a column added
        // there appears in memory as well. The names must stay in step with those that pamiec()
        // builds and the constructor looks up.
        return {{QStringLiteral("MemP2"), TabeleSprawozdan::PolaPamieci(QStringLiteral("JBP2")), QStringLiteral("SrcP2")},
                {QStringLiteral("MemU2"), TabeleSprawozdan::PolaPamieci(QStringLiteral("JBU2")), QStringLiteral("SrcU2")}};
    }

    void Wczytaj(TdtmSprawJB &modul, const QString &typ, int IDSPRAW) override
    {
        BezKontroliLiczb bezKontroli;
        const WierszeSprawozdania wiersze = modul.Wiersze();
        if (typ == kPModuluPU) {
            wiersze.wczytajJedenRekord(IDSPRAW, pamiec(modul, typ), typ);
            modul.Dodatki().wczytajUwagi(IDSPRAW, *modul.MemUwagi);
        } else if (typ == kUModuluPU) {
            wiersze.wczytajJedenRekord(IDSPRAW, pamiec(modul, typ), typ);
            // The request keeps no remarks record: nothing of another report stays in memory.
            if (modul.MemUwagi->active())
                modul.MemUwagi->emptyTable();
        } else {
            throw EAbstractError(QStringLiteral("Moduł sprawozdań P i U nie obsługuje sprawozdania typu %1.").arg(typ));
        }
    }

    void Zapisz(TdtmSprawJB &modul, int IDSPRAW, bool LiczSume, const KluczSprawozdania &klucz) override
    {
        const QString &typ = klucz.TYPSPR;
        // The type is checked before the running sum or any table is touched, so an unsupported
        // code changes nothing.
        if (typ != kPModuluPU && typ != kUModuluPU)
            throw EAbstractError(QStringLiteral("Moduł sprawozdań P i U nie obsługuje sprawozdania typu %1.").arg(typ));
        // The total restarts only when the caller asks for summing; otherwise the earlier value is
        // kept.
        if (LiczSume)
            modul.SumaKwot = 0;
        const QString tabela = TabeleSprawozdan::TabelaKodu(typ, true);
        const WierszeSprawozdania::Zapis zapis{.kod = typ,
                                               .IDSPRAW = IDSPRAW,
                                               .klucz = klucz,
                                               .tekstWstawiania = TabeleSprawozdan::TekstWstawiania(tabela),
                                               .tekstUsuwania = TabeleSprawozdan::TekstUsuwania(tabela),
                                               .LiczSume = LiczSume};
        modul.DodajDoSumyKwot(modul.Wiersze().zapiszJedenRekord(zapis, pamiec(modul, typ)));
        // The justification of a correction goes with the row, in the same
        // transaction. A report without a remarks record leaves the stored
        // ones as they are.
        db::MemTable &uwagi = *modul.MemUwagi;
        // The test for editing also covers a remark still being entered as the first record, when
        // the table may yet count as empty.
        if (typ == kPModuluPU && uwagi.active() && (!uwagi.isEmpty() || uwagi.isEditing()))
            modul.Dodatki().zapiszUwagi(IDSPRAW, klucz, uwagi);
    }

    void WstrzymajKontrolki(TdtmSprawJB &modul) override
    {
        // Both tables and the remarks are paused whichever type is in use, and WznowKontrolki()
        // resumes the same set. A table added to one method has to be added to the other.
        for (const QString &typ : {kPModuluPU, kUModuluPU})
            pamiec(modul, typ).disableControls();
        modul.MemUwagi->disableControls();
    }

    void WznowKontrolki(TdtmSprawJB &modul) override
    {
        for (const QString &typ : {kPModuluPU, kUModuluPU})
            pamiec(modul, typ).enableControls();
        modul.MemUwagi->enableControls();
    }

private:
    static db::MemTable &pamiec(TdtmSprawJB &modul, const QString &typ)
    {
        // The result is dereferenced without a test, so the code must be "P" or "U"; "P" gives
        // "MemP2". Wczytaj() and Zapisz() rule out other codes before they call this.
        return *modul.Pamiec(QStringLiteral("Mem") + typ + QStringLiteral("2"));
    }
};

// The current record of a memory table put in edit mode (appended when there is none).
void edytuj(db::MemTable &mem)
{
    if (!mem.active())
        mem.open();
    // A record already being edited is left as it is, so values typed but not yet posted survive.
    if (mem.isEditing())
        return;
    if (mem.isEmpty())
        mem.append();
    else
        mem.edit();
}

double doGrosza(const QVariant &v)
{
    // SUM over no rows yields NULL, which becomes 0 here; other values are rounded to two
    // decimals, for example 12.346 to 12.35.
    return v.isNull() ? 0.0 : ZDutils::RoundXPL(2, v.toDouble());
}

} // namespace

// The table pointers can be looked up only after the base constructor has received the family that
// defines the tables, and the base takes over ownership of that family.
TdtmSprawJB_PU::TdtmSprawJB_PU(QObject *owner, const KontekstSesji *kontekst)
    : TdtmSprawJB(owner, std::make_unique<RodzinaPU>(), kontekst),
      MemP2(Pamiec(QStringLiteral("MemP2"))),
      MemU2(Pamiec(QStringLiteral("MemU2"))),
      SrcP2(ZrodloDanych(kPModuluPU)),
      SrcU2(ZrodloDanych(kUModuluPU))
{
    setObjectName(QStringLiteral("dtmSprawJB_PU"));
    // The tax-income amounts and the relief requests' typed within what their columns keep.
    ZakresSum::Ogranicz(*MemP2, PolaKwot(kPModuluPU));
    ZakresSum::Ogranicz(*MemU2, PolaKwot(kUModuluPU));
}

QStringList TdtmSprawJB_PU::PolaKwot(const QString &typ)
{
    // An unknown type has no table and gives an empty list instead of an error.
    const QString tabela = typ == kPModuluPU ? QStringLiteral("JBP2") : typ == kUModuluPU ? QStringLiteral("JBU2") : QString();
    if (tabela.isEmpty())
        return {};
    // The stored columns after UWAGI, as the catalogue orders them.
    QStringList pola;
    // The flag is raised after the test that appends, so UWAGI itself is left out, and the loop
    // stops at JESTU. For the order UWAGI, X, Y, JESTU the result is X and Y. A column placed
    // between the two markers thus counts as an amount: it gets the input limit and, for "P",
    // joins the group's sums unless its name starts with "AA".
    bool kwoty = false;
    for (const db::FieldDef &f : TabeleSprawozdan::PolaPamieci(tabela)) {
        if (f.name == QLatin1String("JESTU"))
            break;
        if (kwoty)
            pola << f.name;
        if (f.name == QLatin1String("UWAGI"))
            kwoty = true;
    }
    return pola;
}

// Columns starting with "AA" are left out of the group's sums. As LiczZbiorczePU() begins with a
// new record, it assigns them nothing.
QStringList TdtmSprawJB_PU::PolaSumGrupy()
{
    QStringList pola;
    for (const QString &p : PolaKwot(kPModuluPU))
        if (!p.startsWith(QLatin1String("AA")))
            pola << p;
    return pola;
}

db::MemTable *TdtmSprawJB_PU::PamiecTypu(const QString &typ) const
{
    // Gives nullptr for any other code, so callers have to test the result.
    return typ == kPModuluPU ? MemP2 : typ == kUModuluPU ? MemU2 : nullptr;
}

bool TdtmSprawJB_PU::wersjaOtwarta()
{
    // An empty reason means that changes are allowed. Otherwise the reason becomes the error text,
    // which the caller finds after the false result.
    const QString powod = PowodBlokadyZmian(*this);
    if (!powod.isEmpty())
        ustawBlad(powod);
    return powod.isEmpty();
}

// Replaces the whole "P" row with the sums of the members' reports. The old row is dropped only
// after the query has succeeded, so an error in reading leaves it untouched.
bool TdtmSprawJB_PU::LiczZbiorczePU(const QString &typ)
{
    wyczyscBlad();
    if (typ != kPModuluPU) {
        ustawBlad(QStringLiteral("Sumy jednostek grupy liczy się tylko dla sprawozdania Rb-PDP."));
        return false;
    }
    if (!wersjaOtwarta())
        return false;
    try {
        const KontekstSesji k = Kontekst();
        const KluczSprawozdania grupa{.ID_JST = k.ID_JST, .ID_JB = k.ID_JB, .okres = k.okres(), .TYPSPR = kPModuluPU};
        const QStringList pola = PolaSumGrupy();
        QStringList sumy;
        // Each column is summed under its own name, as in "SUM(b.U4) AS U4". The order follows
        // pola, which lets the results be read and written by position below.
        for (const QString &p : pola)
            sumy << QStringLiteral("SUM(b.%1) AS %1").arg(p);
        db::Statement s(*BazaSprawozdan(), QStringLiteral("SELECT ") + sumy.join(QStringLiteral(", "))
                                               + QStringLiteral(" FROM JBP2 b WHERE ")
                                               + SumyGrupowe::WarunekWersji(QStringLiteral("b.IDSPRAW")));
        // Binds the parameters of the condition that WarunekWersji() put into the text, so the two
        // calls belong together.
        SumyGrupowe::Wiaz(s, grupa);
        s.exec();
        QVector<QVariant> wiersz(pola.size());
        // An aggregate query without grouping returns one row even when no report matches; its
        // sums are then NULL.
        if (s.next())
            for (int i = 0; i < pola.size(); ++i)
                wiersz[i] = s.value(i);
        s.reset();

        WylaczoneKontrolki wk(*MemP2);
        if (!MemP2->active())
            MemP2->open();
        // An edit in progress is abandoned before the table is emptied; values not yet posted are
        // lost, since the sums replace them.
        if (MemP2->isEditing())
            MemP2->cancel();
        MemP2->emptyTable();
        // The group's sums are taken whole.
        ZakresSum::BezZakresu bezZakresu(*MemP2);
        MemP2->append();
        // A NULL sum stays NULL here instead of becoming 0 through doGrosza(), so a column that no
        // member filled in remains empty in the group's row.
        for (int i = 0; i < pola.size(); ++i)
            MemP2->fieldByName(pola.at(i)).setValue(wiersz.at(i).isNull() ? QVariant() : QVariant(doGrosza(wiersz.at(i))));
        MemP2->post();
        MemP2->first();
        return true;
    } catch (const std::exception &e) {
        ustawBlad(e);
        return false;
    }
}

// Collects all amounts in a map from field name to value, computes the totals from that map, and
// then writes it to the row in one pass. The record is left in edit mode, not posted, unlike in
// LiczZbiorczePU().
bool TdtmSprawJB_PU::WstawSumyZDochodow()
{
    wyczyscBlad();
    if (!wersjaOtwarta())
        return false;
    try {
        const KontekstSesji k = Kontekst();
        db::Database &baza = *BazaSprawozdan();
        // Looks for the "D" report of the same period and unit, restricted to part 0 and subtype
        // 0.
        const QVariant idD = db::scalar(baza,
                                        QStringLiteral("SELECT IDSPRAW FROM JBSPRAWAKT WHERE OKRES=? AND ROK=? AND OKRES2=? "
                                                       "AND CZAST=0 AND TYPSPR='D' AND PODTYP=0 AND ID_JST=? AND ID_JB=?"),
                                        {k.OKRES, k.ROK, k.OKRES2, k.ID_JST, k.ID_JB});
        // No matching report gives the id 0, not an error. If no rows are stored under that id,
        // each sum is NULL and each amount written is 0.
        const int IDSPRAW = idD.isNull() ? 0 : idD.toInt();

        // Everything is read before the row changes: a failure leaves it as it was.
        QHash<QString, double> w;
        // The amounts of rows 2 and 3 are limited to one chapter, whereas the query for rows 4 to
        // 11 adds up a paragraph over all chapters.
        auto udzial = [&](const char *par) {
            return doGrosza(db::scalar(baza,
                                       QStringLiteral("SELECT SUM(R4) FROM JBD2 WHERE IDSPRAW=? AND STATUS='0' "
                                                      "AND ROZDZIAL='75621' AND PAR=?"),
                                       {IDSPRAW, QString::fromLatin1(par)}));
        };
        // The numbers run crosswise: row 2 takes paragraph "002" and row 3 takes "001".
        w[QStringLiteral("A2W")] = udzial("002");
        w[QStringLiteral("A3W")] = udzial("001");
        for (const WierszPodatku &p : kWierszePodatkow) {
            const QList<QVariantList> r = db::selectRows(
                baza,
                QStringLiteral("SELECT SUM(R4), SUM(R7), SUM(R8), SUM(R11R), SUM(R11Z) FROM JBD2 WHERE IDSPRAW=? "
                               "AND STATUS='0' AND PAR=?"),
                {IDSPRAW, QString::fromLatin1(p.paragraf)});
            // The positions follow the SELECT list: 0 is R4, 1 is R7, 2 is R8, 3 is R11R and 4 is
            // R11Z. The value() calls give an empty value for a missing row or column, which
            // doGrosza() turns into 0.
            const QVariantList s = r.value(0);
            w[nazwa("A%1W", p.wiersz)] = doGrosza(s.value(0));
            // Rows 8 to 11 get no U entry in the map, so no such field is looked up when the map
            // is written.
            if (p.obnizenieStawek)
                w[nazwa("U%1", p.wiersz)] = doGrosza(s.value(1));
            w[nazwa("UU%1", p.wiersz)] = doGrosza(s.value(2));
            // The undivided amount is set to 0 because the two parts go to the R and Z fields
            // below; the total UUU1P is treated the same way.
            w[nazwa("UUU%1", p.wiersz)] = 0;
            w[nazwa("UUU%1R", p.wiersz)] = doGrosza(s.value(3));
            w[nazwa("UUU%1Z", p.wiersz)] = doGrosza(s.value(4));
        }
        // Adds the already rounded row amounts, so a total agrees with the rows shown, and rounds
        // again to remove the binary remainder of the addition. A name missing from the map counts
        // as 0.
        auto suma = [&w](const char *wzor, int od, int doWiersza) {
            double s = 0;
            for (int i = od; i <= doWiersza; ++i)
                s += w.value(nazwa(wzor, i));
            return ZDutils::RoundXPL(2, s);
        };
        // Only this total starts at row 2, because rows 2 and 3 have an amount in the A column
        // alone. It is A2W + A3W + ... + A11W.
        w[QStringLiteral("A1WP")] = suma("A%1W", 2, 11);
        w[QStringLiteral("U1")] = suma("U%1", 4, 7);
        w[QStringLiteral("UU1P")] = suma("UU%1", 4, 11);
        w[QStringLiteral("UUU1P")] = 0;
        w[QStringLiteral("UUU1PR")] = suma("UUU%1R", 4, 11);
        w[QStringLiteral("UUU1PZ")] = suma("UUU%1Z", 4, 11);

        // The existing record is edited, not replaced, so fields without an entry in the map, such
        // as those of row 12, keep their values.
        edytuj(*MemP2);
        ZakresSum::BezZakresu bezZakresu(*MemP2);
        // The map has no fixed order, which does no harm here because the totals were computed
        // beforehand.
        for (auto it = w.cbegin(); it != w.cend(); ++it)
            MemP2->fieldByName(it.key()).setAsFloat(it.value());
        return true;
    } catch (const std::exception &e) {
        ustawBlad(e);
        return false;
    }
}

void ZadeklarujTypyPU()
{
    // The layout is taken from a temporary family object on each call, so the declared types and
    // the module share one definition of the tables.
    const auto uklad = [] { return RodzinaPU().UkladPamieci(); };
    const QVector<ZrodloWeryfikacji> zrodla = {{QStringLiteral("P2"), QStringLiteral("MemP2")},
                                               {QStringLiteral("U2"), QStringLiteral("MemU2")}};
    // The dated templates follow one another without a gap: one set ends on 2014-02-28 and the
    // next starts on 2014-03-01, that one ends on 2017-12-31, and the last has no end date. A new
    // layout needs an end date on the set before it.
    TypySprawozdan::Zadeklaruj({
        .kod = QStringLiteral("P"),
        .rodzina = QStringLiteral("PU"),
        .tabelaGlowna = QStringLiteral("MemP2"),
        .tabeleWierszy = {QStringLiteral("JBP2")},
        .uklad = uklad,
        .zrodlaWeryfikacji = zrodla,
        .zrodloWierszy = QStringLiteral("P2"),
        .symbol = QStringLiteral("Rb-PDP"),
        .symbolNaWydruk = QStringLiteral("Rb-PDP"),
        .tytul = QStringLiteral("Sprawozdanie z wykonania podstawowych dochodów podatkowych"),
        .szablony = {{.plik = QStringLiteral("jb_frSprP_1.frf")}, {.plik = QStringLiteral("jb_frSprP_1_epodpis.frf")},
                     {.plik = QStringLiteral("jb_frSprP_3.frf")}, {.plik = QStringLiteral("jb_frSprP_3_epodpis.frf")},
                     {QStringLiteral("jb_frSprP_5.frf"), QDate(2010, 1, 1), QDate(2014, 2, 28)},
                     {QStringLiteral("jb_frSprP_5_epodpis.frf"), QDate(2010, 1, 1), QDate(2014, 2, 28)},
                     {QStringLiteral("jb_frSprP_2014.frf"), QDate(2014, 3, 1), QDate(2017, 12, 31)},
                     {QStringLiteral("jb_frSprP_2014_epodpis.frf"), QDate(2014, 3, 1), QDate(2017, 12, 31)},
                     {QStringLiteral("jb_frSprP_2018.frf"), QDate(2018, 1, 1), {}},
                     {QStringLiteral("jb_frSprP_2018_epodpis.frf"), QDate(2018, 1, 1), {}}},
        .otwieracz = QStringLiteral("InpP2JB.OtworzSprawozdanie"),
        .czlonyArchiwum = {{.tabela = QStringLiteral("JBP2"), .kod = QStringLiteral("P"), .plik = QStringLiteral("P"), .miejsce = 18}},
        .etapArchiwum = OpisTypuSprawozdania::EtapArchiwum::Sprawozdania,
        .kolejnoscArchiwum = 6,
        .zrodlaBufora = {{QStringLiteral("P2"), QStringLiteral("JBP2")}},
        .podwojneWiersze = OpisTypuSprawozdania::PodwojneWiersze::ZBuforem,   // one row per report
        .prefiksBleduImportu = QStringLiteral("BŁĄD! Spr. o doch. podatk."),
        .archiwum = OpisTypuSprawozdania::Archiwum::Sprawozdan,
        .opisKontroli = QStringLiteral("  Sprawozdanie: o wykonaniu dochodów podatkowych JB "),
        .paczka = {.element = QStringLiteral("Rb-PDP"), .tabele = {QStringLiteral("JBP2")}},
        .tabeleKopii = {{QStringLiteral("JBP2"), true}},
        .odczytPaczki = {.wiersze = OpisTypuSprawozdania::OdczytPaczki::Wiersze::WierszEtykiet, .staryUklad = true},
        .przycisk = QStringLiteral("BtnInpP"),
        // Always recounted: its box is not shown.
        .przeliczanieBledow = {{.pole = QStringLiteral("chbDochPodat"), .napis = QStringLiteral("dochody podatkowe"), .widoczne = false, .kolejnosc = 5}},
        .numerZnacznika = 5,
    });
    // Unlike "P", this type is declared without groups of units and has no package element.
    // PodpisPolaU2 is passed as a function, so that an error can name a field by its caption on
    // the form.
    TypySprawozdan::Zadeklaruj({
        .kod = QStringLiteral("U"),
        .rodzina = QStringLiteral("PU"),
        .tabelaGlowna = QStringLiteral("MemU2"),
        .tabeleWierszy = {QStringLiteral("JBU2")},
        .uklad = uklad,
        .zrodlaWeryfikacji = zrodla,
        .zrodloWierszy = QStringLiteral("U2"),
        .symbol = QStringLiteral("Dochody utracone"),
        .tytul = QStringLiteral("Wnioski o przyznanie części subwencji rekompensującej utracone dochody"),
        .szablony = {{.plik = QStringLiteral("jb_frSprU.frf")}, {.plik = QStringLiteral("jb_frSprU_epodpis.frf")}, {.plik = QStringLiteral("jb_frSprU_1.frf")}, {.plik = QStringLiteral("jb_frSprU_1_epodpis.frf")}},
        .otwieracz = QStringLiteral("InpU2JB.OtworzSprawozdanie"),
        .czlonyArchiwum = {{.tabela = QStringLiteral("JBU2"), .kod = QStringLiteral("U"), .plik = QStringLiteral("U"), .miejsce = 19}},
        .etapArchiwum = OpisTypuSprawozdania::EtapArchiwum::Sprawozdania,
        .kolejnoscArchiwum = 7,
        .zrodlaBufora = {{QStringLiteral("U2"), QStringLiteral("JBU2")}},
        .podwojneWiersze = OpisTypuSprawozdania::PodwojneWiersze::ZBuforem,   // one row per report
        .prefiksBleduImportu = QStringLiteral("BŁĄD! Spr. o doch. utr."),
        .archiwum = OpisTypuSprawozdania::Archiwum::Sprawozdan,
        .opisKontroli = QStringLiteral("  Sprawozdanie: wniosek o subwencję JB "),
        .tabeleKopii = {{QStringLiteral("JBU2"), true}},
        .przycisk = QStringLiteral("BtnInpU"),
        .jednostki = OpisTypuSprawozdania::Jednostki::BezGrup,
        .numerZnacznika = 6,
        .nazwaPolaBledu = PodpisPolaU2,
    });
}
