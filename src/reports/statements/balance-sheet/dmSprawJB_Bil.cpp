/*
 * Loads, saves and registers the two balance sheet types, BILJ and BILL, which share the table
 * JBBILJ but have a memory table each. RodzinaBil supplies the memory layout, the load and the
 * save, and the type code passed in picks the memory table through wiersze(). A load empties
 * SkladBILL, a rebuild of the combined sheet fills it, and a save writes it with the rows and the
 * remark block in one transaction. ZadeklarujTypyBil describes both types to TypySprawozdan,
 * taking their layout from the same RodzinaBil.
 */
#include "reports/statements/balance-sheet/dmSprawJB_Bil.h"

#include "reports/framework/DodatkiSprawozdania.h"
#include "reports/framework/OpisTypuSprawozdania.h"
#include "reports/framework/TabeleSprawozdan.h"
#include "reports/framework/TransakcjaSprawozdan.h"
#include "reports/framework/WierszeSprawozdania.h"
#include "reports/statements/CzlonUwagArchiwum.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/MemTable.h"
#include "platform/db/Statement.h"

namespace {

const QString kBILJModuluBil = QStringLiteral("BILJ");
const QString kBILLModuluBil = QStringLiteral("BILL");
// The code the import reads the balance positions' member of an archive by.
const QString kPozycjeBil = QStringLiteral("BILPOZ");
const QString kSklad = QStringLiteral("SKLAD_BILANSU");

db::MemTable &wiersze(TdtmSprawJB &modul, const QString &typ)
{
    db::MemTable *m = modul.Pamiec(typ == kBILLModuluBil ? QStringLiteral("MemBILL") : QStringLiteral("MemBILJ"));
    // A code other than BILL looks up MemBILJ above, so the code has to be tested as well as the
    // pointer: without that, "BILS" would quietly be given the rows of the unit sheet.
    if (!m || (typ != kBILJModuluBil && typ != kBILLModuluBil))
        throw EAbstractError(QStringLiteral("Moduł bilansu nie obsługuje sprawozdania typu %1.").arg(typ));
    return *m;
}

// The remark block is one record: the last one of MemUwagi.
void zapiszBlokUwag(TdtmSprawJB &modul, int IDSPRAW, const KluczSprawozdania &klucz)
{
    db::MemTable &uwagi = *modul.MemUwagi;
    // An edit still open is posted first, so that the values read below by row number include what
    // was typed last.
    if (uwagi.isEditing())
        uwagi.post();
    if (!uwagi.active() || uwagi.isEmpty())
        return;   // nothing in memory: what is stored stays
    // zapiszUwagi gets a table of exactly one record, so earlier records of MemUwagi do not reach
    // it. With three records in memory r is 2 and the third is copied.
    db::MemTable ostatni;
    ostatni.addFieldDefs(DodatkiSprawozdania::PolaUwag());
    ostatni.open();
    const int r = uwagi.recordCount() - 1;
    ostatni.append();
    for (int i = 0; i < ostatni.fieldCount(); ++i) {
        // Fields are matched by name, so the two layouts need not agree; a field that MemUwagi
        // lacks stays unset in the copy.
        const db::Field *z = uwagi.findField(ostatni.fields(i).fieldName());
        if (z)
            ostatni.fields(i).setValue(uwagi.rowValue(r, z->index()));
    }
    ostatni.post();
    modul.Dodatki().zapiszUwagi(IDSPRAW, klucz, ostatni);
}

// Replaces the stored composition as a whole: the old entries go first, so a member that is no
// longer in the map does not linger. Member 12 with report 345 is stored as "12=345", the form
// ZapisanySklad splits again. Call it inside a transaction, or a failed insert leaves a partial
// composition.
void zapiszSklad(db::Database &baza, int IDSPRAW, const QMap<int, int> &sklad)
{
    db::execute(baza, QStringLiteral("DELETE FROM JBSPRAWOZDPARAMS WHERE IDSPRAW=? AND NAZWA=?"), {IDSPRAW, kSklad});
    db::Statement wstaw(baza, QStringLiteral("INSERT INTO JBSPRAWOZDPARAMS (IDSPRAW, NAZWA, WARTOSC, OPIS) VALUES (?, ?, ?, ?)"));
    for (auto it = sklad.cbegin(); it != sklad.cend(); ++it)
        wstaw.bindAll({IDSPRAW, kSklad, QStringLiteral("%1=%2").arg(it.key()).arg(it.value()),
                       QStringLiteral("Sprawozdanie jednostkowe wchodzące w skład bilansu łącznego")})
            .exec();
}

class RodzinaBil : public RodzinaSprawozdan {
public:
    QVector<Tabela> UkladPamieci() const override
    {
        const QVector<db::FieldDef> pola = TabeleSprawozdan::PolaPamieci(QStringLiteral("JBBILJ"));
        return {{QStringLiteral("MemBILJ"), pola, QStringLiteral("SrcBILJ")},
                {QStringLiteral("MemBILL"), pola, QStringLiteral("SrcBILL")}};
    }

    void Wczytaj(TdtmSprawJB &modul, const QString &typ, int IDSPRAW) override
    {
        db::MemTable &mem = wiersze(modul, typ);
        modul.Wiersze().wczytaj(IDSPRAW, mem, typ);
        modul.Dodatki().wczytajUwagi(IDSPRAW, *modul.MemUwagi);
        // The composition describes rows built in memory, not loaded ones. Left over from an
        // earlier rebuild, it would be written to the version just loaded at its next save.
        if (auto *bil = dynamic_cast<TdtmSprawJB_Bil *>(&modul))
            bil->SkladBILL.clear();
    }

    void Zapisz(TdtmSprawJB &modul, int IDSPRAW, bool LiczSume, const KluczSprawozdania &klucz) override
    {
        db::MemTable &mem = wiersze(modul, klucz.TYPSPR);
        if (mem.isEditing())
            mem.post();
        // Rows, remark block and the combined sheet's composition: one
        // transaction (the module's; joined).
        TransakcjaSprawozdan t(modul.BazaSprawozdan());
        const WierszeSprawozdania::Zapis zapis =
            WierszeSprawozdania::Zapis::Tabeli(klucz.TYPSPR, QStringLiteral("JBBILJ"), IDSPRAW, klucz, LiczSume);
        modul.DodajDoSumyKwot(modul.Wiersze().zapiszWiersze(zapis, mem));
        zapiszBlokUwag(modul, IDSPRAW, klucz);
        auto *bil = dynamic_cast<TdtmSprawJB_Bil *>(&modul);
        // An empty map means no rebuild since the load, so the stored composition stays as it is.
        // Correcting one amount of a combined sheet by hand and saving therefore does not lose the
        // list of member reports.
        if (klucz.TYPSPR == kBILLModuluBil && bil && !bil->SkladBILL.isEmpty())
            zapiszSklad(*modul.BazaSprawozdan(), IDSPRAW, bil->SkladBILL);
        t.zatwierdz();
    }

    QList<db::DataSet *> TabeleKontrolek(TdtmSprawJB &modul) const override
    {
        return {modul.Pamiec(QStringLiteral("MemBILJ")), modul.Pamiec(QStringLiteral("MemBILL")), modul.MemUwagi};
    }
};

} // namespace

// The base class is built first, with the family, and the initialisers below fetch the memory
// tables from it. Members are initialised in the order the class declares them, so MemBILJ and
// MemBILL have to stay declared before dsBILJ and dsBILL, which are made from them.
TdtmSprawJB_Bil::TdtmSprawJB_Bil(QObject *owner, const KontekstSesji *kontekst)
    : TdtmSprawJB(owner, std::make_unique<RodzinaBil>(), kontekst),
      MemBILJ(Pamiec(QStringLiteral("MemBILJ"))),
      MemBILL(Pamiec(QStringLiteral("MemBILL"))),
      dsBILJ(Zrodlo(MemBILJ)),
      dsBILL(Zrodlo(MemBILL))
{
    setObjectName(QStringLiteral("dtmSprawJB_Bil"));
}

// Answers nullptr for a foreign type where wiersze() throws, so the caller has to test the result.
db::MemTable *TdtmSprawJB_Bil::WierszeTypu(const QString &typ) const
{
    if (typ == kBILJModuluBil)
        return MemBILJ;
    if (typ == kBILLModuluBil)
        return MemBILL;
    return nullptr;
}

// The session's last day is bound to both ends of the validity: for a session ending 2023-12-31 a
// row valid from 2020-01-01 to 2023-12-31 counts, one starting on 2024-01-01 does not. If several
// match, the first row returned is used. No database, no row and a failed query all give null, so
// a caller cannot tell them apart.
QVariant TdtmSprawJB_Bil::ProcentUdzialu(int idJb) const
{
    db::Database *b = BazaSprawozdan();
    if (!b)
        return {};
    const KontekstSesji k = Kontekst();
    try {
        const QList<QVariantList> w = db::selectRows(
            *b, QStringLiteral("SELECT PROCENTUDZIALU FROM JBDOP WHERE ID_JB=? AND ID_JST=? AND DPOCZ<=? AND DKON>=?"),
            {idJb, k.ID_JST, k.DKON, k.DKON});
        return w.isEmpty() ? QVariant() : w.first().value(0);
    } catch (const std::exception &) {
        return {};
    }
}

// Reads back what zapiszSklad wrote: "12=345" becomes 12 -> 345. A value that does not split into
// exactly two parts is passed over, and of two entries for one member the later read wins. Unlike
// in ProcentUdzialu, a failed query is not caught here.
QMap<int, int> TdtmSprawJB_Bil::ZapisanySklad(int IDSPRAW) const
{
    QMap<int, int> sklad;
    db::Database *b = BazaSprawozdan();
    if (!b)
        return sklad;
    for (const QVariantList &w : db::selectRows(*b, QStringLiteral("SELECT WARTOSC FROM JBSPRAWOZDPARAMS WHERE IDSPRAW=? AND NAZWA=?"),
                                                {IDSPRAW, kSklad})) {
        const QStringList czesci = w.value(0).toString().split(QLatin1Char('='));
        if (czesci.size() == 2)
            sklad.insert(czesci.at(0).toInt(), czesci.at(1).toInt());
    }
    return sklad;
}

namespace {

// Describes four balance sheets to the import, though only the first two are types of this module;
// the two with jst set name BILPOZ and UWAGI in place of JBBILPOZ and JBUWAGI. The list is
// attached to the BILJ declaration alone.
QVector<OpisTypuSprawozdania::Bilans> BilanseImportu()
{
    using B = OpisTypuSprawozdania::Bilans;
    const auto s = [](const char *t) { return QString::fromLatin1(t); };
    // The unit's sheet and the group's combined one; the local government's
    // closing balance sheet and the balance sheet of the budget's execution
    // (the one an old archive's remarks member read alone stands for).
    return {
        {.kod = kBILJModuluBil, .element = s("B-Jed"), .pozycje = s("JBBILPOZ"), .kwoty = s("JBBILJ"), .uwagi = s("JBUWAGI"),
         .uzupelnienieStale = true, .uwagiPaczki = {{s("8"), s("Opis"), s("UWAGIM1")}}},
        {.kod = kBILLModuluBil, .pozycje = s("JBBILPOZ"), .kwoty = s("JBBILJ"), .uwagi = s("JBUWAGI")},
        {.kod = s("BILS"), .element = s("B-Skon"), .pozycje = s("BILPOZ"), .kwoty = s("BILS"), .uwagi = s("UWAGI"), .jst = true,
         .uwagiPaczki = {{s("1"), s("Opis"), s("UWAGIA1"), 48}, {s("2"), s("Opis"), s("UWAGIA2"), 34}, {s("3"), s("Opis"), s("UWAGIM1")}}},
        {.kod = s("BILB"), .element = s("B-Wyk"), .pozycje = s("BILPOZ"), .kwoty = s("BILB"), .uwagi = s("UWAGI"), .jst = true,
         .uwagiPaczki = {{s("1"), s("Uwagi"), s("UWAGIA1"), 35}, {s("2"), s("Uwagi"), s("UWAGIA2"), 35}, {s("3"), s("Opis"), s("UWAGIM1")}},
         .zCzlonuUwag = true},
    };
}

} // namespace

const QVector<PodpisPola> &PodpisyKwotBilansu()
{
    // Static, because a reference is returned and the declared callbacks ask for the list long
    // after registration.
    static const QVector<PodpisPola> p{{QStringLiteral("SPOCZ"), QStringLiteral("Stan na początek roku")},
                                       {QStringLiteral("SKON"), QStringLiteral("Stan na koniec roku")}};
    return p;
}

void ZadeklarujTypyBil()
{
    // Both balance sheets' members of an archive: the rows; the unit's balance
    // positions, under the letter of Rb-34's rows and told from them by a
    // field; the statements' remarks.
    const QVector<OpisTypuSprawozdania::CzlonArchiwum> czlonyArchiwum{
        {.tabela = QStringLiteral("JBBILJ"), .kod = kBILJModuluBil, .plik = QStringLiteral("O"), .miejsce = 1},
        {.tabela = QStringLiteral("JBBILPOZ"), .kod = kPozycjeBil, .plik = QStringLiteral("M"), .pole = QStringLiteral("ID_BILPOZ"),
         .miejsce = 2},
        CzlonUwagArchiwum()};
    // Gives eight templates: each of the four names plain and with the ending _epodpis, for
    // example frSprBILJ.frf followed by frSprBILJ_epodpis.frf.
    const auto szablony = [] {
        QVector<SzablonTypu> s;
        for (const char *n : {"frSprBILJ", "frSprBILJ_ZL", "frSprBILJa", "frSprBILJ_ZLa"}) {
            s.append({.plik = QString::fromLatin1(n) + QStringLiteral(".frf")});
            s.append({.plik = QString::fromLatin1(n) + QStringLiteral("_epodpis.frf")});
        }
        return s;
    };
    // The layout comes from RodzinaBil itself, so the declared fields cannot drift from those the
    // module is built with. Group sum, whole-report verification and the import list are set here
    // and not for BILL.
    TypySprawozdan::Zadeklaruj({
        .kod = kBILJModuluBil,
        .rodzina = QStringLiteral("Bil"),
        .tabelaGlowna = QStringLiteral("MemBILJ"),
        .tabeleWierszy = {QStringLiteral("JBBILJ")},
        .uklad = [] { return RodzinaBil().UkladPamieci(); },
        .weryfikacjaCalosci = true,
        .nazwyPozycjiRegul = {.slownik = QStringLiteral("S_BILANSPOZ"), .pole = QStringLiteral("ID_S_BILPOZ"),
                              .kolumny = {QStringLiteral("NAZWA"), QStringLiteral("TYP"), QStringLiteral("PARENT")}},
        .symbol = QStringLiteral("Bilans"),
        .symbolNaWydruk = QStringLiteral("BILJ"),
        .tytul = QStringLiteral("Bilans jednostki"),
        .szablony = szablony(),
        .otwieracz = QStringLiteral("InpBilJJB.OtworzSprawozdanie"),
        .edytowalnyWZamknietejJednostce = true,
        .bezPustegoRekordu = true,
        .czlonyArchiwum = czlonyArchiwum,
        .wczytywanie = {.pozycjeBilansu = true},
        .etapArchiwum = OpisTypuSprawozdania::EtapArchiwum::PoPozycjach,
        .kolejnoscArchiwum = 1,
        .zrodlaBufora = {{QStringLiteral("BILJ"), QStringLiteral("JBBILJ")}},
        .archiwum = OpisTypuSprawozdania::Archiwum::Bilansowe,
        .typJednostki = kBILJModuluBil,
        .typGrupy = kBILLModuluBil,
        // Summed by the dictionary's position of the period, with its name, in
        // its order; of the units' sheets alone, the groups' sharing the table.
        .sumaGrupowa = {.krok = OpisTypuSprawozdania::SumaGrupowa::Krok::Wiersze, .kolejnosc = 12,
                        .strony = {{.tabela = QStringLiteral("JBBILJ"),
                                    .klucze = {{QStringLiteral("TYP"), 1, QStringLiteral("p.TYP")}, {QStringLiteral("ID_BILPOZ")}},
                                    .kwoty = {QStringLiteral("SPOCZ"), QStringLiteral("SKON")}, .zOpisem = true,
                                    .opis = QStringLiteral("p.NAZWA"),
                                    .zlaczenie = QStringLiteral("JOIN JBBILPOZ p ON p.ID_BILPOZ = db.ID_BILPOZ AND p.ROK = db.ROK "
                                                                "AND p.OKRES = db.KWARTAL"),
                                    .porzadek = QStringLiteral("p.TYP, p.KOLEJ")}},
                        .tylkoTegoTypu = true},
        .przycisk = QStringLiteral("bttnInpBilJ"),
        .jednostki = OpisTypuSprawozdania::Jednostki::BezGrup,
        .dlaZakladow = true,
        .zestawienieWeryfikacji = {1, QStringLiteral(" &Bilanse "), QStringLiteral("Bilanse jednostkowe")},
        .bilanse = BilanseImportu(),
        .nazwaPolaBledu = [](const QString &pole) { return PodpisPolaBledu(pole, PodpisyKwotBilansu()); },
    });
    // Shares the table, templates and opener of BILJ but is offered for groups only, where BILJ
    // excludes them. It declares no group sum: its rows come from the rebuild out of the members'
    // reports.
    TypySprawozdan::Zadeklaruj({
        .kod = kBILLModuluBil,
        .rodzina = QStringLiteral("Bil"),
        .tabelaGlowna = QStringLiteral("MemBILL"),
        .tabeleWierszy = {QStringLiteral("JBBILJ")},
        .uklad = [] { return RodzinaBil().UkladPamieci(); },
        .symbol = QStringLiteral("Bilans"),
        .symbolNaWydruk = QStringLiteral("BILL"),
        .tytul = QStringLiteral("Bilans łączny"),
        .szablony = szablony(),
        .otwieracz = QStringLiteral("InpBilJJB.OtworzSprawozdanie"),
        .edytowalnyWZamknietejJednostce = true,
        .bezPustegoRekordu = true,
        .czlonyArchiwum = czlonyArchiwum,
        .wczytywanie = {.pozycjeBilansu = true},
        .zrodlaBufora = {{QStringLiteral("BILJ"), QStringLiteral("JBBILJ")}},
        .archiwum = OpisTypuSprawozdania::Archiwum::Bilansowe,
        .typJednostki = kBILJModuluBil,
        .typGrupy = kBILLModuluBil,
        .przycisk = QStringLiteral("bttnInpBilL"),
        .jednostki = OpisTypuSprawozdania::Jednostki::TylkoGrupy,
        .nazwaPolaBledu = [](const QString &pole) { return PodpisPolaBledu(pole, PodpisyKwotBilansu()); },
    });
}
