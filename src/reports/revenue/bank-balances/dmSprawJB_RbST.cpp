/*
 * Keeps the single JBRBST row of an Rb-ST report in memory, from loading to saving. The family
 * class loads the row into MemST and writes it back, while the module's constructor ties the total
 * ROG to its parts RJST and RJB. MemSTR is derived from MemST on request, and saving does not
 * touch it. The group sums take the other direction: they are computed in the database and written
 * over the amounts in MemST, to be stored by a later save. The last function describes the type to
 * the rest of the program.
 */
#include "reports/revenue/bank-balances/dmSprawJB_RbST.h"

#include "reports/framework/OpisTypuSprawozdania.h"
#include "core/ZDutils/Zaokraglenia.h"
#include "reports/framework/NaglowkiSprawozdan.h"
#include "reports/revenue/bank-balances/LinieRbST.h"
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


namespace {

const QString kSTModuluRbST = QStringLiteral("ST");

// The result is dereferenced at once, so the name must be one that UkladPamieci lists.
db::MemTable &pamiec(TdtmSprawJB &modul, const char *nazwa)
{
    return *modul.Pamiec(QString::fromLatin1(nazwa));
}

// The family of Rb-ST: the report row and its rounded copy, one record loaded
// and saved; the row is saved with the header's report date.
class RodzinaRbST : public RodzinaSprawozdan {
public:
    // Both tables get the same field list in the same order; ZaokraglijKopie relies on this when
    // it copies by index.
    QVector<Tabela> UkladPamieci() const override
    {
        const QVector<db::FieldDef> pola = TabeleSprawozdan::PolaPamieci(QStringLiteral("JBRBST"));
        return {{QStringLiteral("MemST"), pola, QStringLiteral("SrcST")}, {QStringLiteral("MemSTR"), pola, QStringLiteral("SrcSTR")}};
    }

    void Wczytaj(TdtmSprawJB &modul, const QString &typ, int IDSPRAW) override
    {
        if (typ != kSTModuluRbST)
            throw EAbstractError(QStringLiteral("Moduł sprawozdania Rb-ST nie obsługuje sprawozdania typu %1.").arg(typ));
        // Has to be a named local: it lasts to the end of the function and so spans the load.
        BezKontroliLiczb bezKontroli;
        modul.Wiersze().wczytajJedenRekord(IDSPRAW, pamiec(modul, "MemST"), kSTModuluRbST);
    }

    // The header must already be in JBSPRAWOZD under IDSPRAW, since the report date is read from
    // there and not from memory. With an empty MemST the date step is skipped, but the record is
    // still handed to the save.
    void Zapisz(TdtmSprawJB &modul, int IDSPRAW, bool LiczSume, const KluczSprawozdania &klucz) override
    {
        // The amount of this save is added at the end, so without the reset a repeated save would
        // count on top of the previous one.
        if (LiczSume)
            modul.SumaKwot = 0;
        db::MemTable &mem = pamiec(modul, "MemST");
        // Values still being typed are posted first, so that they are part of what is saved.
        if (mem.isEditing())
            mem.post();
        if (mem.active() && !mem.isEmpty()) {
            // The row carries the report date of its header.
            const QVariant data = db::scalar(*modul.BazaSprawozdan(),
                                             QStringLiteral("SELECT DAT_SKW FROM JBSPRAWOZD WHERE IDSPRAW=?"), {IDSPRAW});
            mem.edit();
            mem.fieldByName(QStringLiteral("DAT_SKW")).setValue(data);
            mem.post();
        }
        const WierszeSprawozdania::Zapis zapis{.kod = kSTModuluRbST,
                                               .IDSPRAW = IDSPRAW,
                                               .klucz = klucz,
                                               .tekstWstawiania = TabeleSprawozdan::TekstWstawiania(QStringLiteral("JBRBST")),
                                               .tekstUsuwania = TabeleSprawozdan::TekstUsuwania(QStringLiteral("JBRBST")),
                                               .LiczSume = LiczSume};
        modul.DodajDoSumyKwot(modul.Wiersze().zapiszJedenRekord(zapis, mem));
    }

    // Stops both tables together; WznowKontrolki must follow, with one enable for each disable
    // made here.
    void WstrzymajKontrolki(TdtmSprawJB &modul) override
    {
        pamiec(modul, "MemST").disableControls();
        pamiec(modul, "MemSTR").disableControls();
    }

    void WznowKontrolki(TdtmSprawJB &modul) override
    {
        pamiec(modul, "MemST").enableControls();
        pamiec(modul, "MemSTR").enableControls();
    }
};

// An empty amount counts as zero. The total can so be formed from one part alone, and an amount
// left empty in MemST appears as 0 in the rounded copy.
double kwota(const db::Field &f)
{
    return f.isNull() ? 0.0 : f.asFloat();
}

} // namespace

// The base class receives the family first, so its tables can be asked for by name here. SrcST and
// SrcSTR are made from MemST and MemSTR, which must therefore be declared before them in the
// class.
TdtmSprawJB_RbST::TdtmSprawJB_RbST(QObject *owner, const KontekstSesji *kontekst)
    : TdtmSprawJB(owner, std::make_unique<RodzinaRbST>(), kontekst),
      MemST(Pamiec(QStringLiteral("MemST"))),
      MemSTR(Pamiec(QStringLiteral("MemSTR"))),
      SrcST(Zrodlo(MemST)),
      SrcSTR(Zrodlo(MemSTR))
{
    setObjectName(QStringLiteral("dtmSprawJB_RbST"));
    // The total follows its two parts whenever one of them changes.
    auto suma = [this](db::Field &) {
        // A change made while the table is not being edited leaves ROG as it stands.
        if (!MemST->isEditing())
            return;
        // Rounding removes the binary remainder of the addition: 0.10 + 0.20 gives 0.30, not
        // 0.30000000000000004. With RJB empty, ROG equals RJST. ROG has no handler of its own
        // here, so setting it does not start another round.
        MemST->fieldByName(QStringLiteral("ROG"))
            .setAsFloat(ZDutils::RoundXPL(2, kwota(MemST->fieldByName(QStringLiteral("RJST")))
                                                 + kwota(MemST->fieldByName(QStringLiteral("RJB")))));
    };
    MemST->fieldByName(QStringLiteral("RJST")).onChange = suma;
    MemST->fieldByName(QStringLiteral("RJB")).onChange = suma;
    // The amounts typed within what their columns keep; the total of two of
    // them within twice that, so that it always follows its parts.
    QStringList wpisywane = PolaKwot();
    wpisywane.removeAll(QStringLiteral("ROG"));
    ZakresSum::Ogranicz(*MemST, wpisywane);
    ZakresSum::Ogranicz(*MemST, {QStringLiteral("ROG")}, 2 * ZakresSum::GranicaKolumny);
}

// These names go into the SQL of LiczGrupowe, so each must be a column of JBRBST. ROG has to stay
// after RJST and RJB: writing either part recomputes the total, and a summed ROG written earlier
// would be overwritten.
const QStringList &TdtmSprawJB_RbST::PolaKwot()
{
    static const QStringList pola{QStringLiteral("RJST"), QStringLiteral("RN"),  QStringLiteral("RD"),
                                  QStringLiteral("RR"),   QStringLiteral("RJB"), QStringLiteral("ROG"),
                                  QStringLiteral("RFP"),  QStringLiteral("RDW")};
    return pola;
}

// Rebuilds the copy from nothing, so it must be called again after MemST changes. For Grosze it
// returns at once and leaves MemSTR with its former content, as that view reads MemST itself.
void TdtmSprawJB_RbST::ZaokraglijKopie(Reprezentacja r)
{
    if (r == Reprezentacja::Grosze)
        return;
    WylaczoneKontrolki wk(*MemSTR);
    // The copy is read-only between calls; the lock is lifted for the refill and set again at the
    // end.
    MemSTR->setReadOnly(false);
    if (!MemSTR->active())
        MemSTR->open();
    if (MemSTR->isEditing())
        MemSTR->cancel();
    MemSTR->emptyTable();
    if (MemST->active() && !MemST->isEmpty()) {
        MemSTR->append();
        // Copies every field, not just the amounts, so that the copy carries the row's other
        // values too.
        for (int i = 0; i < MemST->fieldCount(); ++i)
            MemSTR->fields(i).setValue(MemST->fields(i).value());
        const double dzielnik = r == Reprezentacja::TysiaceZlotych ? 1000.0 : 1.0;
        for (const QString &p : PolaKwot()) {
            db::Field &f = MemSTR->fieldByName(p);
            // An amount of 1 234 567.89 becomes 1 234 568 in złoty; in thousands it is first
            // divided to 1234.56789 and becomes 1235.
            f.setAsFloat(ZDutils::RoundPL(kwota(f) / dzielnik));
        }
        // The total is added up again from the rounded parts, so that the printed column agrees.
        // In thousands, 1400 and 1400 show as 1 and 1 with the total 2, while rounding 2800
        // directly would give 3. The handlers of the constructor belong to MemST only, so it has
        // to be done here.
        MemSTR->fieldByName(QStringLiteral("ROG"))
            .setAsFloat(kwota(MemSTR->fieldByName(QStringLiteral("RJST"))) + kwota(MemSTR->fieldByName(QStringLiteral("RJB"))));
        MemSTR->post();
    }
    MemSTR->setReadOnly(true);
}

// Replaces the amounts in MemST with the sums of the group's reports. It returns false with the
// error set when changes are blocked or something throws; `liczniki` is written only on success.
// An edit open at the start is open again afterwards where possible.
bool TdtmSprawJB_RbST::LiczGrupowe(SumyGrupowe::Liczniki &liczniki)
{
    wyczyscBlad();
    if (const QString powod = PowodBlokadyZmian(*this); !powod.isEmpty()) {
        ustawBlad(powod);
        return false;
    }
    // Declared outside the try block because the handler needs it to restore the edit state.
    bool edytowany = false;
    try {
        edytowany = MemST->active() && MemST->isEditing();
        if (edytowany)
            MemST->post();
        // The group's key comes from the header in MemSprawozd, so the header must be loaded
        // before the call.
        const auto f = [this](const char *n) { return MemSprawozd->fieldByName(QString::fromLatin1(n)); };
        const KluczSprawozdania grupa{
            .ID_JST = f("ID_JST").asInteger(),
            .ID_JB = f("ID_JB").asInteger(),
            .okres = OkresSprawozdawczy(Rok{f("ROK").asString()}, KodOkresu{f("OKRES").asString()}, f("OKRES2").asInteger()),
            .TYPSPR = kSTModuluRbST};
        QStringList sumy;
        for (const QString &p : PolaKwot())
            sumy << QStringLiteral("SUM(s.%1)").arg(p);
        db::Database &baza = *BazaSprawozdan();
        // The condition's parameters are bound by Wiaz from the same key that Policz gets below,
        // so the sums and the counts concern the same group and period.
        db::Statement s(baza, QStringLiteral("SELECT ") + sumy.join(QStringLiteral(", ")) + QStringLiteral(" FROM JBRBST s WHERE ")
                                  + SumyGrupowe::WarunekWersji(QStringLiteral("s.IDSPRAW")));
        SumyGrupowe::Wiaz(s, grupa);
        s.exec();
        QVariantList wartosci;
        // An aggregate without GROUP BY yields one row even when no report matches; its sums are
        // then NULL.
        if (s.next())
            for (int i = 0; i < PolaKwot().size(); ++i)
                wartosci << s.value(i);
        // The query is finished before Policz runs its own on the same database.
        s.reset();
        const SumyGrupowe::Liczniki l = SumyGrupowe::Policz(baza, grupa);

        if (!MemST->active())
            MemST->open();
        // The group's sums are taken whole.
        ZakresSum::BezZakresu bezZakresu(*MemST);
        MemST->edit();
        for (int i = 0; i < PolaKwot().size(); ++i) {
            const QVariant v = wartosci.value(i);
            // A NULL sum leaves the field empty instead of 0, so "nothing reported" stays distinct
            // from a zero balance. ROG ends up as the sum of the members' totals, since it is
            // written after its two parts.
            MemST->fieldByName(PolaKwot().at(i)).setValue(v.isNull() ? QVariant() : QVariant(ZDutils::RoundXPL(2, v.toDouble())));
        }
        MemST->post();
        if (edytowany)
            MemST->edit();
        liczniki = l;
        return true;
    } catch (const std::exception &e) {
        // Drops a half-written set of sums. Amounts typed before the call were posted at the
        // start, so they survive a failure that comes after that post.
        if (MemST->isEditing())
            MemST->cancel();
        if (edytowany && MemST->active())
            MemST->edit();
        ustawBlad(e);
        return false;
    }
}

// The layout is asked of a temporary RodzinaRbST, so the declared tables and the module's own come
// from one definition. A new column of JBRBST that holds an amount must still be added by hand to
// PolaKwot and to LinieRbST, through which PodpisPolaRbST finds its caption. The code "ST" must
// stay equal to kSTModuluRbST, as Wczytaj throws for any other.
void ZadeklarujTypyRbST()
{
    TypySprawozdan::Zadeklaruj({
        .kod = QStringLiteral("ST"),
        .rodzina = QStringLiteral("RbST"),
        .tabelaGlowna = QStringLiteral("MemST"),
        .tabeleWierszy = {QStringLiteral("JBRBST")},
        .uklad = [] { return RodzinaRbST().UkladPamieci(); },
        .zrodlaWeryfikacji = {{QStringLiteral("ST"), QStringLiteral("MemST")}},
        .zrodloWierszy = QStringLiteral("ST"),
        .symbol = QStringLiteral("Rb-ST"),
        .tytul = QStringLiteral("Sprawozdanie Rb-ST"),
        .szablony = {{.plik = QStringLiteral("jb_frSprST.frf")}, {.plik = QStringLiteral("jb_frSprST_epodpis.frf")}, {.plik = QStringLiteral("jb_frSprST_1.frf")}, {.plik = QStringLiteral("jb_frSprST_1_epodpis.frf")}, {.plik = QStringLiteral("jb_frSprST_1_2007.frf")}, {.plik = QStringLiteral("jb_frSprST_1_2007_epodpis.frf")}, {.plik = QStringLiteral("jb_frSprST_2007.frf")}, {.plik = QStringLiteral("jb_frSprST_2007_epodpis.frf")}, {.plik = QStringLiteral("jb_frSprST_2010.frf")}, {.plik = QStringLiteral("jb_frSprST_2010_epodpis.frf")}, {.plik = QStringLiteral("jb_frSprST_2014.frf")}, {.plik = QStringLiteral("jb_frSprST_2014_epodpis.frf")}},
        .otwieracz = QStringLiteral("InpRbSTJB.OtworzSprawozdanie"),
        .edytowalnyWZamknietejJednostce = true,
        // Its form of 2008 serves the last quarter of 2007 already.
        .poczatekFormularzy2008 = QDate(2007, 12, 31),
        // Told by its field from the remarks, with which older writers exchanged its letter.
        .czlonyArchiwum = {{.tabela = QStringLiteral("JBRBST"), .kod = QStringLiteral("ST"), .plik = QStringLiteral("T"), .pole = QStringLiteral("RR"),
                            .plikDawny = QStringLiteral("1"), .miejsce = 6}},
        .etapArchiwum = OpisTypuSprawozdania::EtapArchiwum::Sprawozdania,
        .kolejnoscArchiwum = 8,
        .zrodlaBufora = {{QStringLiteral("ST"), QStringLiteral("JBRBST")}},
        .podwojneWiersze = OpisTypuSprawozdania::PodwojneWiersze::ZBuforem,   // one row per report
        .archiwum = OpisTypuSprawozdania::Archiwum::Sprawozdan,
        .paczka = {.element = QStringLiteral("Rb-ST"), .tabele = {QStringLiteral("JBRBST")}},
        .tabeleKopii = {{QStringLiteral("JBRBST"), true}},
        .odczytPaczki = {.wiersze = OpisTypuSprawozdania::OdczytPaczki::Wiersze::WierszSekcji, .informacje = OpisTypuSprawozdania::OdczytPaczki::Informacje::UwagaRaportu},
        // The group sums know it as "RBST".
        .sumaGrupowa = {.krok = OpisTypuSprawozdania::SumaGrupowa::Krok::Salda, .kodSumy = QStringLiteral("RBST"), .kolejnosc = 9},
        .przycisk = QStringLiteral("BtnInpRbST"),
        .nazwaPolaBledu = PodpisPolaRbST,
    });
}
