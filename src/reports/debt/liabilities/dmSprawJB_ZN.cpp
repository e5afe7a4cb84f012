/*
 * Holds the Z and N reports in seven memory tables and moves them between the database, the forms
 * and the group sums. RodzinaZN lays out, loads and saves the tables, while TdtmSprawJB_ZN sets up
 * their fields and fills them from the members' reports. The methods that return bool clear the
 * stored error, run helpers that may throw, and turn an exception into a stored error and false.
 * Fills run under a WczytywanieZN mark, which the row handlers test through Wczytuje.
 * ZadeklarujTypyZN registers the report types that use this family.
 */
#include "reports/debt/liabilities/dmSprawJB_ZN.h"

#include "reports/framework/OpisTypuSprawozdania.h"
#include "reports/debt/PolaNaleznosci.h"
#include "reports/debt/liabilities/ListaJednostekZ.h"
#include "reports/debt/liabilities/PolaZN.h"
#include "reports/framework/SumyGrupowe.h"
#include "reports/framework/TabeleSprawozdan.h"
#include "reports/framework/WierszeSprawozdania.h"
#include "reports/framework/WylaczoneKontrolki.h"
#include "reports/framework/ZapisywalnePola.h"
#include "core/ZDutils/Pomocnicze.h"
#include "platform/base/Errors.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/db/Statement.h"

#include <QHash>

namespace {

// The names are the keys by which the layout, the constructor's lookups and the type declarations
// find the same table. Each must begin with the three letters "Mem", because UkladPamieci swaps
// them for "Src" to name the data source: MemZ2KP gives SrcZ2KP.
const QString kZ2 = QStringLiteral("MemZ2");
const QString kN2 = QStringLiteral("MemN2");
const QString kZ2KP = QStringLiteral("MemZ2KP");
const QString kZ2ZB = QStringLiteral("MemZ2ZB");
const QString kZ2KZ = QStringLiteral("MemZ2KZ");
const QString kZ2PW = QStringLiteral("MemZ2PW");
const QString kZ2Jednostki = QStringLiteral("MemZ2Jednostki");

QString tekst(const char *t)
{
    return QString::fromUtf8(t);
}

} // namespace

// ---- the family: memory layout, loading and saving ------------------------------------------------------

// Marks a load or a fill by the module itself for the forms' row handlers,
// with the duplicate mode of a load.
class WczytywanieZN {
public:
    // With ladowanie false the object only marks a fill by the module, as the group sums need, and
    // leaves TrybBleduDopisania alone. With true it also sets the duplicate mode to 2 for as long
    // as it lives.
    explicit WczytywanieZN(TdtmSprawJB_ZN &m, bool ladowanie = true) : m_m(m), m_wczytywanie(m), m_ladowanie(ladowanie)
    {
        if (m_ladowanie)
            m_m.TrybBleduDopisania = 2;
    }
    // The mode goes back to the fixed value 1, not to the one found at the start, so a second
    // loading mark must not be opened inside the first. This also runs when a load ends with an
    // exception.
    ~WczytywanieZN()
    {
        if (m_ladowanie)
            m_m.TrybBleduDopisania = 1;
    }

private:
    TdtmSprawJB_ZN &m_m;
    // Being a member, this mark ends only after the destructor's body, so the duplicate mode is
    // already 1 when the module stops counting as loading.
    TdtmSprawJB_Dlugu::Wczytywanie m_wczytywanie;
    bool m_ladowanie;
};

class RodzinaZN : public RodzinaSprawozdan {
public:
    QVector<Tabela> UkladPamieci() const override
    {
        // Memory fields follow the definition of the database table, with the fields that exist
        // only in memory added at the end.
        auto tabela = [](const QString &mem, const char *tabela, QVector<db::FieldDef> dodatkowe = {}) {
            QVector<db::FieldDef> pola = TabeleSprawozdan::PolaPamieci(QString::fromLatin1(tabela));
            pola += dodatkowe;
            return Tabela{mem, pola, QStringLiteral("Src") + mem.mid(3)};
        };
        // ZBAUX and ZBBUX have no column in JBZ2ZB: they are the check-box views of the stored
        // flags ZBAU and ZBBU, kept in step by the onChange handlers of przygotujTabele and by
        // kopiujListe.
        return {tabela(kZ2, "JBZ2"),
                tabela(kN2, "JBN2"),
                tabela(kZ2KP, "JBZ2KP"),
                tabela(kZ2ZB, "JBZ2ZB",
                       {{QStringLiteral("ZBAUX"), db::FieldType::Boolean}, {QStringLiteral("ZBBUX"), db::FieldType::Boolean}}),
                tabela(kZ2KZ, "JBZ2KZ"),
                tabela(kZ2PW, "JBZ2PW"),
                tabela(kZ2Jednostki, "JBZ2JEDNOSTKI")};
    }

    // Chooses the tables by the report type. Z reads its main row and five annexes, N a single
    // row, and another type throws before PoWczytaniu can run.
    void Wczytaj(TdtmSprawJB &modul, const QString &typ, int IDSPRAW) override
    {
        auto &m = static_cast<TdtmSprawJB_ZN &>(modul);
        {
            // The inner block ends the loading mark before PoWczytaniu is called, so the handler
            // acts on a finished load and its own changes are not taken for loaded rows.
            WczytywanieZN w(m);
            auto wczytaj = [&](db::MemTable *mem, const char *kod, bool jeden) { m.WczytajTabele(IDSPRAW, *mem, kod, jeden); };
            if (typ == QLatin1String("Z")) {
                // The last argument tells a table with one record per report from a list of rows;
                // Zapisz makes the same split with zapiszJedenRekord and zapiszWiersze, and the
                // two must agree.
                wczytaj(m.MemZ2, "Z", true);
                wczytaj(m.MemZ2KZ, "ZKZ", false);
                wczytaj(m.MemZ2PW, "ZPW", false);
                wczytaj(m.MemZ2KP, "ZKP", false);
                wczytaj(m.MemZ2Jednostki, "ZJEDNOSTKI", false);
                wczytaj(m.MemZ2ZB, "ZZB", false);
            } else if (typ == QLatin1String("N")) {
                wczytaj(m.MemN2, "N", true);
            } else {
                throw EAbstractError(QStringLiteral("Sprawozdanie typu %1 nie należy do modułu zobowiązań i należności.").arg(typ));
            }
        }
        // The handler is optional. SterownikZ21 uses it to empty the units list of a writable
        // report outside the annual period, so that list can be empty right after it was read.
        if (m.PoWczytaniu)
            m.PoWczytaniu();
    }

    void Zapisz(TdtmSprawJB &modul, int IDSPRAW, bool LiczSume, const KluczSprawozdania &klucz) override
    {
        auto &m = static_cast<TdtmSprawJB_ZN &>(modul);
        // The total starts from zero on every save, even when LiczSume is false; otherwise the
        // amount of an earlier save would remain in it.
        m.SumaKwot = 0;
        const WierszeSprawozdania wiersze = m.Wiersze();
        qint64 grosze = 0;
        // Binds the parts common to all writes, so that each table below needs only its row code
        // and its database table. These pairs must match the codes that Wczytaj reads with.
        auto zapis = [&](const char *kod, const char *tabela) {
            return WierszeSprawozdania::Zapis::Tabeli(QString::fromLatin1(kod), QString::fromLatin1(tabela), IDSPRAW, klucz,
                                                      LiczSume);
        };
        if (klucz.TYPSPR == QLatin1String("Z")) {
            grosze += wiersze.zapiszJedenRekord(zapis("Z", "JBZ2"), *m.MemZ2);
            grosze += wiersze.zapiszWiersze(zapis("ZJEDNOSTKI", "JBZ2JEDNOSTKI"), *m.MemZ2Jednostki);
            grosze += wiersze.zapiszWiersze(zapis("ZKZ", "JBZ2KZ"), *m.MemZ2KZ);
            grosze += wiersze.zapiszWiersze(zapis("ZPW", "JBZ2PW"), *m.MemZ2PW);
            grosze += wiersze.zapiszWiersze(zapis("ZKP", "JBZ2KP"), *m.MemZ2KP);
            grosze += wiersze.zapiszWiersze(zapis("ZZB", "JBZ2ZB"), *m.MemZ2ZB);
        } else if (klucz.TYPSPR == QLatin1String("N")) {
            grosze += wiersze.zapiszJedenRekord(zapis("N", "JBN2"), *m.MemN2);
        } else {
            throw EAbstractError(
                QStringLiteral("Sprawozdanie typu %1 nie należy do modułu zobowiązań i należności.").arg(klucz.TYPSPR));
        }
        // The amounts are gathered from all tables and added once, after the last write. If a
        // write throws, nothing has been added to SumaKwot.
        if (LiczSume)
            m.DodajDoSumyKwot(grosze);
    }

    QList<db::DataSet *> TabeleKontrolek(TdtmSprawJB &modul) const override
    {
        auto &m = static_cast<TdtmSprawJB_ZN &>(modul);
        // The list leaves out MemZ2KP, MemZ2ZB and MemZ2Jednostki.
        return {m.MemZ2, m.MemZ2KZ, m.MemZ2PW, m.MemN2};
    }
};

// ---- the module --------------------------------------------------------------------------------------------

TdtmSprawJB_ZN::TdtmSprawJB_ZN(QObject *owner, const KontekstSesji *kontekst)
    : TdtmSprawJB_Dlugu(owner, std::make_unique<RodzinaZN>(), kontekst)
{
    // The base class receives the family first, and the tables are then looked up by the names of
    // its layout. All pointers must be set before przygotujTabele, which uses them without a
    // check.
    setObjectName(QStringLiteral("dtmSprawJB_ZN"));
    MemZ2 = Pamiec(kZ2);
    MemN2 = Pamiec(kN2);
    MemZ2KP = Pamiec(kZ2KP);
    MemZ2ZB = Pamiec(kZ2ZB);
    MemZ2KZ = Pamiec(kZ2KZ);
    MemZ2PW = Pamiec(kZ2PW);
    MemZ2Jednostki = Pamiec(kZ2Jednostki);
    SrcZ2 = ZrodloPamieci(kZ2);
    SrcN2 = ZrodloPamieci(kN2);
    SrcZ2KP = ZrodloPamieci(kZ2KP);
    SrcZ2ZB = ZrodloPamieci(kZ2ZB);
    SrcZ2KZ = ZrodloPamieci(kZ2KZ);
    SrcZ2PW = ZrodloPamieci(kZ2PW);
    SrcZ2Jednostki = ZrodloPamieci(kZ2Jednostki);
    przygotujTabele();
}

// Prepares the fields once, at construction. Formats, handlers, the calculated field and the
// indexes are all in place before the tables are opened at the end, so a field or index added
// later belongs above that loop.
void TdtmSprawJB_ZN::przygotujTabele()
{
    const QString calkowite = QStringLiteral("### ### ### ##0");
    const QString dlugie = QStringLiteral("### ### ### ### ### ##0");
    const QString edycja = QStringLiteral("#0");
    for (const QString &p : PolaZN::PolaZ2())
        PoleKwoty(MemZ2->fieldByName(p), calkowite, edycja);
    for (const QString &p : PolaZN::PolaN2())
        PoleKwoty(MemN2->fieldByName(p), calkowite, edycja);

    MemZ2KP->fieldByName(QStringLiteral("LP")).setDisplayLabel(PolaZN::EtykietaKP(QStringLiteral("LP")));
    for (int i = 0; i < PolaZN::PolaKP().size(); ++i) {
        db::Field &f = MemZ2KP->fieldByName(PolaZN::PolaKP().at(i));
        // The order of PolaKP matters: its first twelve fields get an edit format, and those from
        // position 12 on get an empty one.
        PoleKwoty(f, dlugie, i < 12 ? edycja : QString());
        const QString etykieta = PolaZN::EtykietaKP(f.fieldName());
        // A field without a label of its own keeps the one it already has instead of showing an
        // empty heading.
        if (!etykieta.isEmpty())
            f.setDisplayLabel(etykieta);
    }

    // Contracts for the following years.
    const QString ujeto = tekst("Czy ujęto w zobowiązaniach wg tytułów dłużnych?");
    MemZ2ZB->fieldByName(QStringLiteral("LP")).setDisplayLabel(QStringLiteral("Lp."));
    const struct {
        const char *pole;
        const char *etykieta;
    } zb[] = {
        {"ZBAN", "Zobowiązania zaciągnięte na realizację zadań bieżących - wartość nominalna"},
        {"ZBBN", "Zobowiązania zaciągnięte na realizację zadań inwestycyjnych - wartość nominalna"},
        {"ZBAP", "Data zaciągnięcia zobowiązania (podpisania umowy)"},
        {"ZBBP", "Data zaciągnięcia zobowiązania (podpisania umowy)"},
        {"ZBAS", "Data rozpoczęcia spłaty"},
        {"ZBBS", "Data rozpoczęcia spłaty"},
        {"ZBAZ", "Data zakończenia spłaty"},
        {"ZBBZ", "Data zakończenia spłaty"},
    };
    for (const auto &p : zb)
        MemZ2ZB->fieldByName(QString::fromLatin1(p.pole)).setDisplayLabel(tekst(p.etykieta));
    for (const char *p : {"ZBAN", "ZBBN"})
        PoleKwoty(MemZ2ZB->fieldByName(QString::fromLatin1(p)), dlugie, QStringLiteral("#0.00###"));
    for (const char *p : {"ZBAP", "ZBAS", "ZBAZ", "ZBBP", "ZBBS", "ZBBZ"})
        PoleDaty(MemZ2ZB->fieldByName(QString::fromLatin1(p)));
    for (const char *p : {"ZBAU", "ZBBU", "ZBAUX", "ZBBUX"})
        MemZ2ZB->fieldByName(QString::fromLatin1(p)).setDisplayLabel(ujeto);
    // The check boxes write 1 or 0 into the stored flags; a load leaves the stored value as it is.
    auto flaga = [this](const char *widok, const char *pole) {
        // The name is turned into a QString and captured by value, because the handler is called
        // long after this lambda has returned.
        const QString p = QString::fromLatin1(pole);
        MemZ2ZB->fieldByName(QString::fromLatin1(widok)).onChange = [this, p](db::Field &f) {
            // During a load or a group fill the stored flag comes from the database. Writing it
            // back from the box would turn a null, or a value other than 1, into 0.
            if (!Wczytuje())
                MemZ2ZB->fieldByName(p).setAsInteger(f.asBoolean() ? 1 : 0);
        };
    };
    flaga("ZBAUX", "ZBAU");
    flaga("ZBBUX", "ZBBU");

    // Foreign credits and securities.
    for (db::MemTable *t : {MemZ2KZ, MemZ2PW})
        t->fieldByName(QStringLiteral("LP")).setDisplayLabel(QStringLiteral("Lp."));
    PoleKwoty(MemZ2KZ->fieldByName(QStringLiteral("KZN")), calkowite, edycja);
    MemZ2KZ->fieldByName(QStringLiteral("KZW")).setEditMask(QStringLiteral("lll;1;_"));
    db::Field &kzo = MemZ2KZ->fieldByName(QStringLiteral("KZO"));
    kzo.setDisplayFormat(QStringLiteral("0.00"));
    // The limit has three decimals although the display format shows two, so the shown number can
    // be rounded from the one held.
    kzo.setMaxValue(99.999);
    for (const char *p : {"KDZ", "KDS"})
        PoleDaty(MemZ2KZ->fieldByName(QString::fromLatin1(p)));
    PoleKwoty(MemZ2PW->fieldByName(QStringLiteral("PWN")), calkowite, edycja);
    MemZ2PW->fieldByName(QStringLiteral("PWE")).setEditMask(QStringLiteral("lll;1;_"));
    for (const char *p : {"PDE", "PDW"})
        PoleDaty(MemZ2PW->fieldByName(QString::fromLatin1(p)));

    // The reporting units: ordered by the printed number, a tree by PARENT.
    MemZ2Jednostki->addField(QStringLiteral("SORT"), db::FieldType::String, 8, db::FieldKind::Calculated);
    // The sort key is worked out from LP by ListaJednostekZ, so rows follow the printed number
    // through MemZ2JednostkiIndex2 and nobody has to store the key. Code that copies rows must
    // skip this field, as kopiujListe and zbudujListe do by testing isCalculated.
    MemZ2Jednostki->onCalcFields = [](db::DataSet &ds) {
        ds.fieldByName(QStringLiteral("SORT")).setAsString(
            ListaJednostekZ::KluczSortowania(ds.fieldByName(QStringLiteral("LP")).asString()));
    };
    // A new row starts at the top level. zbudujListe counts on this default when it appends
    // headings, and when a member's row comes with a null PARENT.
    MemZ2Jednostki->onNewRecord = [](db::DataSet &ds) { ds.fieldByName(QStringLiteral("PARENT")).setAsInteger(0); };
    // While filtering is on, only the children of the unit held in FiltrRodzica are visible. Code
    // that must reach the whole tree turns the filter off first, as zbudujListe does.
    MemZ2Jednostki->onFilterRecord = [this](db::DataSet &ds, bool &przyjmij) {
        przyjmij = ds.fieldByName(QStringLiteral("PARENT")).asInteger() == FiltrRodzica;
    };
    MemZ2Jednostki->addIndex({QStringLiteral("MemZ2JednostkiIndex1"), {QStringLiteral("PARENT"), QStringLiteral("NUMER")}});
    MemZ2Jednostki->addIndex({QStringLiteral("MemZ2JednostkiIndex2"), {QStringLiteral("SORT")}});
    const struct {
        const char *pole;
        const char *tytul;
    } jednostki[] = {{"LP", "Lp"},          {"NUMER", "ID"},          {"JBREGON", "Regon"},
                     {"JBREGON_2", "Regon2"}, {"ID_JEDNOSTKI", "Id jednostki"}, {"URZAD", "Nazwa jednostki"}};
    for (const auto &j : jednostki)
        MemZ2Jednostki->fieldByName(QString::fromLatin1(j.pole)).setDisplayLabel(QString::fromLatin1(j.tytul));

    for (db::MemTable *t : {MemZ2, MemN2, MemZ2KP, MemZ2ZB, MemZ2KZ, MemZ2PW, MemZ2Jednostki})
        t->open();
    // The order by printed number is selected once the table is open; the index by PARENT and
    // NUMER is only defined here.
    MemZ2Jednostki->setIndexName(QStringLiteral("MemZ2JednostkiIndex2"));
}

// Builds the key that picks the members' reports for a group sum: the session's own units and
// period with the given type. PODTYP and CZAST are fixed at 0, the same values that
// PrzepiszListeJednostek binds when it looks for last year's report.
KluczSprawozdania TdtmSprawJB_ZN::kluczGrupy(const QString &typ) const
{
    const KontekstSesji k = Kontekst();
    return {.ID_JST = k.ID_JST, .ID_JB = k.ID_JB, .okres = k.okres(), .TYPSPR = typ, .PODTYP = 0, .CZAST = 0};
}

// ---- group sums -------------------------------------------------------------------------------------------

void TdtmSprawJB_ZN::sumujWiersz(const QString &tabela, const QStringList &pola, db::MemTable &cel)
{
    QStringList sumy;
    // Each sum keeps the name of its column, for example SUM(s.E1) AS E1, because the results are
    // later matched to the fields of cel by name.
    for (const QString &p : pola)
        sumy << QStringLiteral("SUM(s.%1) AS %1").arg(p);
    // Because of GROUP BY, a group with no matching member report gives no row at all rather than
    // a row of nulls, and cel is then left empty.
    db::Statement st(baza(), QStringLiteral("SELECT s.ID_JST, ") + sumy.join(QStringLiteral(", "))
                                                + QStringLiteral(" FROM ") + tabela + QStringLiteral(" s WHERE ")
                                                + SumyGrupowe::WarunekWersji(QStringLiteral("s.IDSPRAW"))
                                                + QStringLiteral(" GROUP BY s.ID_JST"));
    // The report type follows from the table: JBN2 belongs to N and every other table to Z. A
    // further table of N would need its own case here.
    SumyGrupowe::Wiaz(st, kluczGrupy(tabela == QLatin1String("JBN2") ? QStringLiteral("N") : QStringLiteral("Z")));
    QVector<db::FieldDef> kolumny;
    st.exec();
    auto wyniki = st.rows(&kolumny);
    ZapisywalnaTabela z(cel);
    // The table is emptied only after the query has been read in full, so a database error leaves
    // the previous rows where they were.
    cel.emptyTable();
    std::vector<QVector<QVariant>> wiersze;
    for (const QVector<QVariant> &w : wyniki) {
        QVector<QVariant> r(cel.fieldCount());
        // Column 0 is ID_JST, needed only for the grouping, so copying starts at 1. A result
        // column that cel does not have is passed over.
        for (int i = 1; i < kolumny.size(); ++i)
            if (const db::Field *f = cel.findField(kolumny.at(i).name))
                r[f->index()] = w.at(i);
        wiersze.push_back(std::move(r));
    }
    cel.appendRows(std::move(wiersze));
}

// Lists cannot be summed, so this puts the rows of all members one after another into cel.
// Ordering by ID_JB and then IDD keeps each member's rows together and in their stored order.
void TdtmSprawJB_ZN::kopiujListe(const QString &tabela, db::MemTable &cel)
{
    db::Statement st(baza(), QStringLiteral("SELECT * FROM ") + tabela + QStringLiteral(" s WHERE ")
                                 + SumyGrupowe::WarunekWersji(QStringLiteral("s.IDSPRAW"))
                                 + QStringLiteral(" ORDER BY s.ID_JB, s.IDD"));
    SumyGrupowe::Wiaz(st, kluczGrupy(QStringLiteral("Z")));
    QVector<db::FieldDef> kolumny;
    st.exec();
    auto wyniki = st.rows(&kolumny);
    // The members' values from UWAGI on; the head is the group's, filled by the save.
    int odKolumny = 0;
    // The search relies on the column order of the table, since SELECT * returns it as it stands:
    // everything before UWAGI is treated as the row's head and not copied. If no column has that
    // name the loop ends at the size and no value is copied, so UWAGI must remain the first column
    // of the data.
    while (odKolumny < kolumny.size() && kolumny.at(odKolumny).name.compare(QLatin1String("UWAGI"), Qt::CaseInsensitive) != 0)
        ++odKolumny;
    QVector<int> cele;
    for (const db::FieldDef &k : kolumny) {
        const db::Field *f = cel.findField(k.name);
        // The target position of each column is worked out once for all rows; -1 marks a column
        // that cel lacks or calculates for itself.
        cele << (f && !f->isCalculated() ? f->index() : -1);
    }
    // Only the contracts table has these fields. For the other lists findField gives null and both
    // steps below are skipped.
    const db::Field *zbau = cel.findField(QStringLiteral("ZBAU")), *zbaux = cel.findField(QStringLiteral("ZBAUX"));
    const db::Field *zbbu = cel.findField(QStringLiteral("ZBBU")), *zbbux = cel.findField(QStringLiteral("ZBBUX"));
    ZapisywalnaTabela z(cel);
    cel.emptyTable();
    std::vector<QVector<QVariant>> wiersze;
    for (const QVector<QVariant> &w : wyniki) {
        QVector<QVariant> r(cel.fieldCount());
        for (int i = odKolumny; i < kolumny.size(); ++i)
            if (cele.at(i) >= 0)
                r[cele.at(i)] = w.at(i);
        // The rows are built as plain values and the query has no column for the boxes, so the box
        // is derived here. Only a stored 1 ticks it; a null converts to 0 and leaves it clear.
        if (zbau && zbaux)
            r[zbaux->index()] = r.at(zbau->index()).toInt() == 1;
        if (zbbu && zbbux)
            r[zbbux->index()] = r.at(zbbu->index()).toInt() == 1;
        wiersze.push_back(std::move(r));
    }
    cel.appendRows(std::move(wiersze));
}

// Gives a reference or throws, so the helpers need no null test. The callers must ask for it
// inside their try block, where the exception becomes a stored error.
db::Database &TdtmSprawJB_ZN::baza() const
{
    db::Database *b = BazaSprawozdan();
    if (!b)
        throw EDatabaseError(QStringLiteral("Brak bazy danych sprawozdań."));
    return *b;
}

// Puts the group's report into the memory tables in place of the current one: the main row and KP
// are summed, the annexes are copied. Nothing is saved, and PoWczytaniu is not called. A failure
// midway returns false with the tables already handled holding the new group values, so the
// content should not be used after false.
bool TdtmSprawJB_ZN::LiczZbiorczeZ()
{
    wyczyscBlad();
    try {
        WczytywanieZN w(*this, false);
        sumujWiersz(QStringLiteral("JBZ2"), PolaZN::PolaZ2(), *MemZ2);
        sumujWiersz(QStringLiteral("JBZ2KP"), PolaZN::PolaKP(), *MemZ2KP);
        // The units list is rebuilt only for the annual period; in the others the list in memory
        // is left untouched.
        if (Kontekst().OKRES == QLatin1String("4"))
            zbudujListe();
        kopiujListe(QStringLiteral("JBZ2KZ"), *MemZ2KZ);
        kopiujListe(QStringLiteral("JBZ2PW"), *MemZ2PW);
        kopiujListe(QStringLiteral("JBZ2ZB"), *MemZ2ZB);
        return true;
    } catch (const std::exception &e) {
        ustawBlad(e);
        return false;
    }
}

bool TdtmSprawJB_ZN::LiczZbiorczeN()
{
    wyczyscBlad();
    try {
        // False is passed because this is a fill and not a load: the handlers are told to stand
        // aside, but the duplicate mode does not change.
        WczytywanieZN w(*this, false);
        sumujWiersz(QStringLiteral("JBN2"), PolaZN::PolaN2(), *MemN2);
        return true;
    } catch (const std::exception &e) {
        ustawBlad(e);
        return false;
    }
}

// ---- the list of reporting units -----------------------------------------------------------------------------

void TdtmSprawJB_ZN::zbudujListe()
{
    db::MemTable &lista = *MemZ2Jednostki;
    const KluczSprawozdania grupa = kluczGrupy(QStringLiteral("Z"));
    ZapisywalnaTabela z(lista);
    WylaczoneKontrolki wk(lista);
    // An open edit is cancelled before the table is emptied and refilled, so that no earlier entry
    // is posted by the appends that follow.
    if (lista.isEditing())
        lista.cancel();
    // With the filter on, the later walk would see only the children of one unit and would miss
    // rows that need a new PARENT.
    lista.setFiltered(false);
    lista.emptyTable();

    // The members' own lists, each row numbered on.
    int e = 1;
    {
        db::Statement st(baza(), QStringLiteral("SELECT * FROM JBZ2JEDNOSTKI s WHERE ")
                                     + SumyGrupowe::WarunekWersji(QStringLiteral("s.IDSPRAW"))
                                     + QStringLiteral(" ORDER BY s.ID_JB, s.IDD"));
        SumyGrupowe::Wiaz(st, grupa);
        QVector<db::FieldDef> kolumny;
        st.exec();
        const auto wiersze = st.rows(&kolumny);
        for (const QVector<QVariant> &w : wiersze) {
            lista.append();
            for (int i = 0; i < kolumny.size(); ++i) {
                const QString &n = kolumny.at(i).name;
                // IDD and IDSPRAW identify the row in the member's report and must not be carried
                // into the group's. Nulls are skipped as well, so a default set by onNewRecord,
                // such as PARENT 0, is kept.
                if (n.compare(QLatin1String("IDD"), Qt::CaseInsensitive) == 0
                    || n.compare(QLatin1String("IDSPRAW"), Qt::CaseInsensitive) == 0 || w.at(i).isNull())
                    continue;
                if (db::Field *f = lista.findField(n); f && !f->isCalculated())
                    f->setValue(w.at(i));
            }
            // This comes after the copying on purpose: the NUMER from the member's list is
            // overwritten, since numbers from different members would collide.
            lista.fieldByName(QStringLiteral("NUMER")).setAsInteger(e++);
            lista.post();
        }
    }

    // The members with a report begun, each a heading, its own row, and its rows under the heading.
    db::Statement st(baza(),
                     QStringLiteral("SELECT ID_JB, REGON, REGON_2, NAZWA FROM JBOBS WHERE ROK = :GRP_ROK AND OKRES = :GRP_OKRES "
                                    "AND OKRES2 = :GRP_OKRES2 AND ID_JST = :GRP_ID_JST AND ID_JB IN (SELECT r.ID_JB FROM "
                                    "JBSPRAWAKT r WHERE r.WERSJA >= 0 AND ")
                         + SumyGrupowe::WarunekWersji(QStringLiteral("r.IDSPRAW")) + QStringLiteral(") ORDER BY ID_JB"));
    SumyGrupowe::Wiaz(st, grupa);
    st.exec();
    const auto czlonkowie = st.rows();
    for (const QVector<QVariant> &c : czlonkowie) {
        const int idJb = c.at(0).toInt();
        // Fills the description shared by a member's heading and its own row; it writes to
        // whichever row is being appended at the moment.
        auto opis = [&] {
            lista.fieldByName(QStringLiteral("JBREGON")).setValue(c.at(1));
            lista.fieldByName(QStringLiteral("JBREGON_2")).setValue(c.at(2));
            lista.fieldByName(QStringLiteral("URZAD")).setValue(c.at(3));
            lista.fieldByName(QStringLiteral("LP")).setAsString(QStringLiteral(""));   // empty, yet set
        };
        lista.append();
        // The heading carries the member's id in ID_JEDNOSTKI and leaves ID_JB null. The walk
        // below selects by ID_JB, so the heading is never made its own parent.
        lista.fieldByName(QStringLiteral("ID_JEDNOSTKI")).setAsInteger(idJb);
        opis();
        lista.fieldByName(QStringLiteral("NUMER")).setAsInteger(e);
        lista.post();
        lista.append();
        // The member's own row has ID_JB set, which lets the walk find it together with the copied
        // rows. Its NUMER is 0, so it uses up no number and e still equals the heading's.
        lista.fieldByName(QStringLiteral("ID_JB")).setAsInteger(idJb);
        opis();
        lista.fieldByName(QStringLiteral("NUMER")).setAsInteger(0);
        lista.post();
        // Walks the whole list once per member and moves that member's rows under the heading,
        // replacing the PARENT they had in the member's list. The table is ordered by SORT, which
        // depends on LP alone, so posting a new PARENT does not shift the row during the walk.
        for (lista.first(); !lista.eof(); lista.next()) {
            const db::Field &f = lista.fieldByName(QStringLiteral("ID_JB"));
            // Rows that already point to this heading are skipped, which saves an edit and a post
            // for each of them.
            if (!f.isNull() && f.asInteger() == idJb && lista.fieldByName(QStringLiteral("PARENT")).asInteger() != e) {
                lista.edit();
                lista.fieldByName(QStringLiteral("PARENT")).setAsInteger(e);
                lista.post();
            }
        }
        // Moves on only after the walk, which still needs the heading's number as the value of
        // PARENT.
        ++e;
    }
    // The printed numbers depend on the finished tree, so they are given once, after the last
    // member has been placed.
    ListaJednostekZ::Numeruj(lista);
    lista.first();
}

// Runs the list building alone, without the sums and whatever the period, while LiczZbiorczeZ does
// so only for the annual one.
bool TdtmSprawJB_ZN::ZbudujListeJednostek()
{
    wyczyscBlad();
    try {
        WczytywanieZN w(*this, false);
        zbudujListe();
        return true;
    } catch (const std::exception &e) {
        // An exception can strike between append and post; the unfinished row is cancelled so that
        // the table does not stay in edit mode.
        if (MemZ2Jednostki->isEditing())
            MemZ2Jednostki->cancel();
        ustawBlad(e);
        return false;
    }
}

bool TdtmSprawJB_ZN::NumerujListeJednostek()
{
    wyczyscBlad();
    try {
        ZapisywalnaTabela z(*MemZ2Jednostki);
        ListaJednostekZ::Numeruj(*MemZ2Jednostki);
        return true;
    } catch (const std::exception &e) {
        ustawBlad(e);
        return false;
    }
}

// Fills the units list from the same unit's report of the previous year. When there is none the
// result is still true and the current list stays as it was, so true does not prove that anything
// was copied.
bool TdtmSprawJB_ZN::PrzepiszListeJednostek()
{
    wyczyscBlad();
    try {
        const KontekstSesji k = Kontekst();
        // A report of the previous year that was begun (version 0 or later).
        db::Statement st(baza(), QStringLiteral("SELECT IDSPRAW, WERSJA FROM JBSPRAWAKT WHERE OKRES=:OKRES AND ROK=:ROK "
                                                "AND CZAST=:CZAST AND TYPSPR=:TYPSPR AND PODTYP=:PODTYP AND ID_JST=:ID_JST "
                                                "AND ID_JB=:ID_JB AND WERSJA >= 0 ORDER BY OKRES2"));
        st.bind(QStringLiteral("OKRES"), k.OKRES);
        // Only the year is moved back; the period code stays that of the session, so an annual
        // report looks for an annual one.
        st.bind(QStringLiteral("ROK"), ZDutils::PoprzedniRok(k.ROK));
        st.bind(QStringLiteral("CZAST"), 0);
        st.bind(QStringLiteral("TYPSPR"), QStringLiteral("Z"));
        st.bind(QStringLiteral("PODTYP"), 0);
        st.bind(QStringLiteral("ID_JST"), k.ID_JST);
        st.bind(QStringLiteral("ID_JB"), k.ID_JB);
        st.exec();
        const auto wiersze = st.rows();
        // The rows are ordered by OKRES2 and the last one is taken, so with several matches the
        // highest OKRES2 wins.
        if (wiersze.empty() || wiersze.back().at(0).isNull())
            return true;
        WczytywanieZN w(*this, false);
        ZapisywalnaTabela z(*MemZ2Jednostki);
        if (MemZ2Jednostki->isEditing())
            MemZ2Jednostki->cancel();
        // Reads only the units rows, straight through Wiersze and not through Wczytaj. The other
        // tables keep their content and PoWczytaniu is not called.
        Wiersze().wczytaj(wiersze.back().at(0).toInt(), *MemZ2Jednostki, QStringLiteral("ZJEDNOSTKI"));
        return true;
    } catch (const std::exception &e) {
        ustawBlad(e);
        return false;
    }
}

// Declares three entries: Z up to 2007, Z from 2008, and N up to 2007. They share one memory
// layout and one set of verification sources, so a change to either reaches all three.
void ZadeklarujTypyZN()
{
    // The layout does not depend on a module, so a temporary family object is enough to produce it
    // when it is asked for.
    const auto uklad = [] { return RodzinaZN().UkladPamieci(); };
    // The liabilities and (until 2007) receivables reports share the module
    // and are verified with each other's rows.
    const QVector<ZrodloWeryfikacji> zrodla = {{QStringLiteral("Z2"), kZ2}, {QStringLiteral("Z2KP"), kZ2KP},
                                               {QStringLiteral("N2"), kN2}};
    // The old form ends on the day before the new one starts, so the two declarations of Z neither
    // overlap nor leave a day uncovered.
    const QDate do2007 = TypySprawozdan::PoczatekFormularzy2008.addDays(-1);
    // The annexes of 2005: archives of the periods from that year on.
    const QDate od2005(2005, 1, 1);
    // Holds what both forms of Z have in common. The copy for the old form is taken first and the
    // 2008 settings are added to z afterwards, so a value meant for both must be set here.
    OpisTypuSprawozdania z{
        .kod = QStringLiteral("Z"),
        .rodzina = QStringLiteral("ZN"),
        .tabelaGlowna = kZ2,
        .tabeleWierszy = {QStringLiteral("JBZ2"), QStringLiteral("JBZ2KZ"), QStringLiteral("JBZ2JEDNOSTKI"),
                          QStringLiteral("JBZ2PW"), QStringLiteral("JBZ2KP"), QStringLiteral("JBZ2ZB")},
        // The rows and each annex by its code: "Z" + the table's ending after "JBZ2".
        .kodyWierszy = [] {
            QVector<KodWierszy> k;
            // The empty ending gives the main pair Z and JBZ2, and "KZ" gives ZKZ and JBZ2KZ.
            // These codes must equal those used by Wczytaj and Zapisz.
            for (const char *s : {"", "KZ", "PW", "KP", "JEDNOSTKI", "ZB"})
                k.append({.kod = QStringLiteral("Z") + QLatin1String(s), .tabela = QStringLiteral("JBZ2") + QLatin1String(s)});
            return k;
        }(),
        .tabeleDodatkowe = {kZ2KZ, kZ2PW, kZ2KP, kZ2ZB},
        .uklad = uklad,
        .zrodlaWeryfikacji = zrodla,
        .zrodloWierszy = QStringLiteral("Z2"),
        .zrodlaZapisanych = {{.zrodla = {QStringLiteral("Z2")}, .tabela = QStringLiteral("JBZ2")},
                             {.zrodla = {QStringLiteral("Z2KP")}, .tabela = QStringLiteral("JBZ2KP")}},
        .symbol = QStringLiteral("Rb-Z"),
        .symbolNaWydruk = QStringLiteral("Rb-Z"),
        .tytul = QStringLiteral("Sprawozdanie o stanie zobowiązań wg tytułów dłużnych oraz gwarancji i poręczeń"),
        // The annexes of 2005 only in the reports' own archive, two of them
        // under the letters of Rb-50 and Rb-27ZZ, told from theirs by a field.
        .czlonyArchiwum = {{.tabela = QStringLiteral("JBZ2"), .kod = QStringLiteral("Z"), .plik = QStringLiteral("Z"), .miejsce = 4},
                           {.tabela = QStringLiteral("JBZ2KZ"), .kod = QStringLiteral("ZKZ"), .plik = QStringLiteral("K"), .miejsce = 5},
                           {.tabela = QStringLiteral("JBZ2PW"), .kod = QStringLiteral("ZPW"), .plik = QStringLiteral("A"), .miejsce = 15},
                           {.tabela = QStringLiteral("JBZ2KP"), .kod = QStringLiteral("ZKP"), .plik = QStringLiteral("E"),
                            .pole = QStringLiteral("KPB"), .miejsce = 12, .od = od2005, .tylkoWlasne = true},
                           {.tabela = QStringLiteral("JBZ2JEDNOSTKI"), .kod = QStringLiteral("ZJEDNOSTKI"), .tylkoRoczne = true,
                            .plik = QStringLiteral("JBZ2Jednostki.dbf"), .miejsce = 13, .od = od2005, .tylkoWlasne = true},
                           {.tabela = QStringLiteral("JBZ2ZB"), .kod = QStringLiteral("ZZB"), .plik = QStringLiteral("L"),
                            .pole = QStringLiteral("ZBAN"), .miejsce = 14, .od = od2005, .tylkoWlasne = true}},
        .etapArchiwum = OpisTypuSprawozdania::EtapArchiwum::Sprawozdania,
        .kolejnoscArchiwum = 3,
        .zrodlaBufora = {{QStringLiteral("Z2"), QStringLiteral("JBZ2")}},
        // The annexes under letters come with a report only; one row per report.
        .zalacznikiTylkoZTypem = {QStringLiteral("ZKZ"), QStringLiteral("ZPW"), QStringLiteral("ZKP"), QStringLiteral("ZZB")},
        .podwojneWiersze = OpisTypuSprawozdania::PodwojneWiersze::ZBuforem,
        .prefiksBleduImportu = QStringLiteral("BŁĄD! Spr. o zobowiąz."),
        .archiwum = OpisTypuSprawozdania::Archiwum::Sprawozdan,
        .opisKontroli = QStringLiteral("  Sprawozdanie: o zobowiązaniach JB "),
        // The package carries no reporting units (JBZ2JEDNOSTKI).
        .paczka = {.element = QStringLiteral("Rb-Z"),
                   .tabele = {QStringLiteral("JBZ2"), QStringLiteral("JBZ2KZ"), QStringLiteral("JBZ2ZB"),
                              QStringLiteral("JBZ2KP"), QStringLiteral("JBZ2PW")}},
        // The liabilities row one per report, then the annexes.
        .tabeleKopii = {{QStringLiteral("JBZ2"), true}, {QStringLiteral("JBZ2KZ")}, {QStringLiteral("JBZ2PW")},
                        {QStringLiteral("JBZ2KP")}, {QStringLiteral("JBZ2ZB")}, {QStringLiteral("JBZ2JEDNOSTKI")}},
        .odczytPaczki = {.wiersze = OpisTypuSprawozdania::OdczytPaczki::Wiersze::Zobowiazania,
                         .staryUklad = true,
                         .informacje = OpisTypuSprawozdania::OdczytPaczki::Informacje::UwagaRaportu},
        .przycisk = QStringLiteral("BtnInpZ"),
        .przeliczanieBledow = {{.pole = QStringLiteral("chbZobowiazan"), .napis = QStringLiteral("zobowiązania"), .kolejnosc = 3}},
        .kolejnoscKonsolidacji = 3,
        .numerZnacznika = 4,
    };
    // The form until 2007 ...
    OpisTypuSprawozdania zPrzed = z;
    // From here on zPrzed is independent of z: the end date, template and opener set on it do not
    // reach the newer form, and the later changes to z do not reach this one.
    zPrzed.do_ = do2007;
    zPrzed.szablony = {{.plik = QStringLiteral("jb_frSprZ_2007.frf")}};
    zPrzed.otwieracz = QStringLiteral("InpZ2JB.OtworzSprawozdanie");
    TypySprawozdan::Zadeklaruj(zPrzed);
    // ... and the one from 2008.
    z.od = TypySprawozdan::PoczatekFormularzy2008;
    z.szablony = {{.plik = QStringLiteral("jb_frSprZ.frf")}, {.plik = QStringLiteral("jb_frSprZ_epodpis.frf")},
                  {.plik = QStringLiteral("jb_frSprZ2013.frf")}, {.plik = QStringLiteral("jb_frSprZ2013_epodpis.frf")}};
    z.otwieracz = QStringLiteral("InpZ21JB.OtworzSprawozdanie");
    // The form shows an amount of the liabilities by its row's symbol
    // ("E2.2") and its column's number (the columns from kol.3 in order), as
    // the rules' texts name them; a rule on a whole row names the row.
    z.nazwaPolaBledu = [](const QString &pole) -> QString {
        // Trimming and upper case let a name match however the rule wrote it. The name is then
        // split into a row and a column; a short row such as E also begins "E22KF", but the rest
        // "22KF" is no column, so the search goes on until E22 leaves "KF".
        const QString p = pole.trimmed().toUpper();
        for (const QString &w : PolaZN::WierszeE())
            if (p.startsWith(w))
                if (const qsizetype k = PolaZN::KolumnyE().indexOf(p.mid(w.size())); k >= 0) {
                    // A dot goes after the second character of a longer row name: E22 becomes
                    // "E2.2", while E and E2 stay as they are.
                    const QString symbol = w.size() > 2 ? w.left(2) + QLatin1Char('.') + w.mid(2) : w;
                    // Position 0 stands for the row as a whole and gives the symbol alone.
                    // Position 1 is column 3 on the form, hence the added 2: row E22 with the
                    // second entry of KolumnyE reads "E2.2 kol.3". A name that fits no row and
                    // column falls through to an empty text.
                    return k == 0 ? symbol : QStringLiteral("%1 kol.%2").arg(symbol).arg(k + 2);
                }
        return {};
    };
    z.sumaGrupowa = {.krok = OpisTypuSprawozdania::SumaGrupowa::Krok::BlokiKolumn, .kolejnosc = 15,
                     .strony = {{.tytul = QStringLiteral("Zobowiązania wg tytułów dłużnych")},
                                {.tytul = QStringLiteral("Poręczenia i gwarancje")},
                                {.tytul = QStringLiteral("Kredyty i pożyczki")}},
                     .arkusze = 2};
    // Registered last of the two Z entries, once its start date, templates, opener, error names
    // and group-sum pages are all set.
    TypySprawozdan::Zadeklaruj(z);
    // The receivables report until 2007; from 2008 it has a family of its own.
    TypySprawozdan::Zadeklaruj({
        .kod = QStringLiteral("N"),
        .do_ = do2007,
        .rodzina = QStringLiteral("ZN"),
        .tabelaGlowna = kN2,
        .tabeleWierszy = {QStringLiteral("JBN2")},
        .uklad = uklad,
        .zrodlaWeryfikacji = zrodla,
        .zrodloWierszy = QStringLiteral("N2"),
        .zrodlaZapisanych = {{.zrodla = {QStringLiteral("N2")}, .tabela = QStringLiteral("JBN2")}},
        .symbol = QStringLiteral("Rb-N"),
        .symbolNaWydruk = QStringLiteral("Rb-N"),
        .tytul = QStringLiteral("Sprawozdanie o stanie należności wg tytułów"),
        .szablony = {{.plik = QStringLiteral("jb_frSprN.frf")}},
        .otwieracz = QStringLiteral("InpN2JB.OtworzSprawozdanie"),
        .czlonyArchiwum = {{.tabela = QStringLiteral("JBN2"), .kod = QStringLiteral("N"), .plik = QStringLiteral("N"), .miejsce = 16}},
        .wczytywanie = {.zalaczniki = OpisTypuSprawozdania::WczytywanieArchiwum::Zalaczniki::PoRaporcie},
        .etapArchiwum = OpisTypuSprawozdania::EtapArchiwum::Sprawozdania,
        .kolejnoscArchiwum = 4,
        .zrodlaBufora = {{QStringLiteral("N2"), QStringLiteral("JBN2")}},
        .podwojneWiersze = OpisTypuSprawozdania::PodwojneWiersze::ZBuforem,   // one row per report
        .prefiksBleduImportu = QStringLiteral("BŁĄD! Spr. o stanie należności"),
        .archiwum = OpisTypuSprawozdania::Archiwum::Sprawozdan,
        .opisKontroli = QStringLiteral("  Sprawozdanie: o należnościach JB "),
        .tabeleKopii = {{QStringLiteral("JBN2"), true}},
        .przycisk = QStringLiteral("BtnInpN"),
        .przeliczanieBledow = {{.pole = QStringLiteral("chbNaleznosci"), .napis = QStringLiteral("należności"), .kolejnosc = 4}},
        .kolejnoscKonsolidacji = 4,
        .numerZnacznika = 7,
        // The receivables grid's cells, named as the form shows them.
        .nazwaPolaBledu = PolaNaleznosci::NazwaKomorkiN,
    });
}
