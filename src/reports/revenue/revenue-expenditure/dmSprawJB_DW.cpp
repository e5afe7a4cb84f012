/*
 * Loads, sums and saves the rows of two report types, each held in a pair of memory tables:
 * classification rows and one sum row per chapter. A load or an aggregating select fills the row
 * table, przelicz derives the sums from it in cents, and the family object writes both back.
 * Manual sums are stored in the row table under STATUS "1", automatic ones in a table of their
 * own, so a save has to write the classification rows before the manual sums. The duplicate mode
 * and the Podwojone flag are shared between the load and the tables' error handlers.
 */
#include "reports/revenue/revenue-expenditure/dmSprawJB_DW.h"

#include "reports/framework/ZakresSum.h"

#include "reports/framework/OpisTypuSprawozdania.h"
#include "core/uOkresy.h"
#include "reports/framework/RodzinaSprawozdan.h"
#include "reports/framework/SlownikiKlasyfikacji.h"
#include "reports/framework/SqlSprawozdan.h"
#include "reports/framework/SumyGrupowe.h"
#include "reports/framework/TabeleSprawozdan.h"
#include "reports/framework/TrybOdczytu.h"
#include "reports/framework/WierszeSprawozdania.h"
#include "reports/framework/WylaczoneKontrolki.h"
#include "reports/framework/formularz/TW2Sum.h"
#include "reports/framework/weryfikacja/PodpisyPol.h"
#include "reports/revenue/revenue-expenditure/KolumnyW2.h"
#include "platform/base/Errors.h"
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/db/Statement.h"
#include "platform/ui/DialogService.h"

#include <QHash>
#include <QMap>
#include <QScopeGuard>
#include <QSet>
#include <cmath>
#include <map>

namespace {

// Shown by the post error handler in mode 1 only; in the other modes a repeated key is either
// aborted quietly or given another paragraph.
const QString kPodwojona = QStringLiteral("Taka klasyfikacja budżetowa już jest wprowadzona!");

// Blanks count as empty here, so a remark of three spaces does not set the JESTU mark when rows
// are loaded.
bool pusty(const QVariant &v)
{
    return v.isNull() || v.toString().trimmed().isEmpty();
}

// Null becomes an empty text and outer blanks go, so "750 " and "750" give the same key wherever
// rows, chapters and sums are matched.
QString tekst(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

// A number of a code; a text that is no number counts 0.
qint64 liczba(const QString &kod)
{
    bool ok = false;
    const qint64 n = kod.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

// Sums are added as whole cents because doubles drift. Rounding matters as well as scaling: 0.29 *
// 100 is 28.999999999999996 as a double, which a plain cast would turn into 28 instead of 29. Null
// counts as 0.
qint64 grosze(const QVariant &v)
{
    return v.isNull() ? 0 : std::llround(v.toDouble() * 100.0);
}

// Any type other than "D" gets the name of "W", so the type has to be checked before this is
// called, with sprawdzTyp or JestTypem.
const QString &tabelaWierszy(const QString &typ)
{
    static const QString d = QStringLiteral("JBD2"), w = QStringLiteral("JBW2");
    return typ == QLatin1String("D") ? d : w;
}

// This table stores the automatic sums (APAR and the amounts prefixed with "A"); the manual sums
// of the same chapters live in the row table. Like the look-up above, it falls back to "W".
const QString &tabelaSum(const QString &typ)
{
    static const QString d = QStringLiteral("JBD2SUM"), w = QStringLiteral("JBW2SUM");
    return typ == QLatin1String("D") ? d : w;
}

// Stops an unknown type early. Without it the table names would silently be those of "W", while
// TabelaWierszy and TabelaSum would return null and be dereferenced.
void sprawdzTyp(const QString &typ)
{
    if (!TdtmSprawJB_DW::JestTypem(typ))
        throw EAbstractError(QStringLiteral("Typ sprawozdania \"%1\" nie należy do sprawozdań o dochodach i wydatkach.")
                                 .arg(typ));
}

// The paragraph a doubled classification row gets: "431" → "431_1",
// "431_1" → "431_2", "431_9" → "431_10"; empty when the text would not fit
// the column (7 characters).
QString nastepnyParagraf(const QString &par)
{
    QString nowy;
    if (par.size() <= 3) {
        nowy = par + QStringLiteral("_1");
    } else {
        // The suffix is read from the fifth character on, the fourth being taken as the separator.
        // A suffix that is missing or no number counts as 0, so both "4310" and "431_x" become
        // "431_1".
        bool ok = false;
        const int n = par.mid(4).toInt(&ok);
        nowy = par.left(3) + QLatin1Char('_') + QString::number((ok ? n : 0) + 1);
    }
    // "431_999" would become "431_1000", which has eight characters, so an empty text is returned;
    // the callers take that as the end of the suffixes that can be reached by counting on.
    return nowy.size() <= 7 ? nowy : QString();
}

// A classification key of a row: the classification columns' texts.
QString kluczWiersza(const QVector<QVariant> &w, const QVector<int> &pola)
{
    QString k;
    k.reserve(pola.size() * 8);
    for (int i : pola) {
        // A control character goes before each field, so that neighbouring codes cannot run
        // together: "75" with "095" and "750" with "95" would otherwise give related texts and
        // could be taken for one classification.
        k += QChar(0x1f);
        // A column beyond the end of a short record still leaves its separator, so the later
        // fields keep their places in the key.
        if (i >= w.size())
            continue;
        const QVariant &v = w.at(i);
        // A text is read in place, which spares a copy for each field of each row. Both branches
        // trim, so the key does not depend on how the value is held.
        if (v.typeId() == QMetaType::QString)
            k += QStringView(*static_cast<const QString *>(v.constData())).trimmed();
        else
            k += tekst(v);
    }
    return k;
}

// The paragraph of a doubled row that is free among the `zajete` keys:
// the next suffix, or, where that would not fit the column, the lowest
// suffix still free; empty when none is.
QString wolnyParagraf(QVector<QVariant> w, int polePar, const QVector<int> &klucz, const QSet<QString> &zajete)
{
    // The record is taken by value because the loop writes trial paragraphs into it; the caller's
    // row stays as it was until it stores the result itself.
    QString par = tekst(w.value(polePar));
    QString nowy = nastepnyParagraf(par);
    for (int proba = 0; proba < 10000; ++proba) {
        // Reached when counting on has run out of width. A doubled row stored as "431_999" has no
        // next suffix that fits, so the first pass starts at "431_1" and the following ones count
        // up from there.
        if (nowy.isEmpty())
            nowy = par.left(3) + QStringLiteral("_") + QString::number(proba + 1);
        // A restarted suffix that is itself too long ends the search with an empty text, which the
        // load turns into an error.
        if (nowy.size() > 7)
            return {};
        w[polePar] = nowy;
        // The whole classification is compared, not just the paragraph, so "431_1" used in another
        // chapter does not block it here.
        if (!zajete.contains(kluczWiersza(w, klucz)))
            return nowy;
        par = nowy;
        nowy = nastepnyParagraf(par);
    }
    return {};
}

// Holds back, for a load or a fill, the handlers of a memory table and the
// bounds of its fields: stored values go in as they are, whatever the form
// listens for.
class ZawieszonaTabela {
public:
    // The read-only flag is taken in the initialiser list, before the body switches it off. Keep
    // that order, or the destructor would put back the changed value.
    explicit ZawieszonaTabela(db::MemTable &t) : m_t(t), m_kontrolki(t), m_tylkoOdczyt(t.readOnly())
    {
        // Ten handlers are copied before they are cleared. onNewRecord and onPostError are not
        // among them, so they still act while the table is held; a load that wants no new-record
        // handler has to take it off itself.
        m_zdarzenia = {t.beforeInsert, t.afterInsert, t.beforePost, t.afterPost, t.beforeScroll, t.afterScroll,
                       t.beforeDelete, t.afterDelete, t.beforeCancel, t.afterCancel};
        for (db::DataSet::Event *e : zdarzenia())
            *e = nullptr;
        // Only fields with at least one bound are remembered and opened up. The raw field pointers
        // are used again in the destructor, so the table's fields must not be rebuilt while this
        // object lives.
        for (const auto &f : t.fieldList())
            if (f->minValue().isValid() || f->maxValue().isValid()) {
                m_granice.push_back({f.get(), f->minValue(), f->maxValue()});
                f->setMinValue({});
                f->setMaxValue({});
            }
        // Filling and deleting rows need a writable table even when the form shows the report as
        // read-only.
        t.setReadOnly(false);
    }
    // Everything goes back here, so an exception thrown during a fill leaves the table with its
    // handlers, bounds and read-only flag just as a normal end does.
    ~ZawieszonaTabela()
    {
        const QVector<db::DataSet::Event *> z = zdarzenia();
        for (int i = 0; i < z.size(); ++i)
            *z[i] = m_zdarzenia[i];
        for (const Granica &g : m_granice) {
            g.pole->setMinValue(g.min);
            g.pole->setMaxValue(g.max);
        }
        m_t.setReadOnly(m_tylkoOdczyt);
    }
    // A copy would put the saved state back a second time, possibly over handlers or bounds that
    // were set in between.
    ZawieszonaTabela(const ZawieszonaTabela &) = delete;
    ZawieszonaTabela &operator=(const ZawieszonaTabela &) = delete;

private:
    // The order must match the list of copies in the constructor, because the destructor pairs the
    // two by position. A handler added to one list has to be added to the other at the same place.
    QVector<db::DataSet::Event *> zdarzenia()
    {
        return {&m_t.beforeInsert, &m_t.afterInsert, &m_t.beforePost, &m_t.afterPost, &m_t.beforeScroll,
                &m_t.afterScroll, &m_t.beforeDelete, &m_t.afterDelete, &m_t.beforeCancel, &m_t.afterCancel};
    }
    // The bounds are kept as variants so that a missing one is put back as missing and not as 0.
    struct Granica {
        db::Field *pole;
        QVariant min, max;
    };
    db::MemTable &m_t;
    WylaczoneKontrolki m_kontrolki;
    bool m_tylkoOdczyt;
    QVector<db::DataSet::Event> m_zdarzenia;
    std::vector<Granica> m_granice;
};

// ---- the family ----------------------------------------------------------------------------------------

QVector<db::FieldDef> polaSum(const QString &typ)
{
    using T = db::FieldType;
    // A sum row carries two sets of values side by side. PAR and the plain amount names hold the
    // manual sums; APAR and the names prefixed with "A" hold the automatic ones, so R4 is the
    // manual and AR4 the automatic sum of one column.
    QVector<db::FieldDef> p{{QStringLiteral("IDD"), T::Integer},       {QStringLiteral("IDSPRAW"), T::Integer},
                            {QStringLiteral("ID_JB"), T::Integer},     {QStringLiteral("ID_JST"), T::Integer},
                            {QStringLiteral("ROK"), T::String, 2},     {QStringLiteral("KWARTAL"), T::String, 1},
                            {QStringLiteral("DZIAL"), T::String, 3},   {QStringLiteral("ROZDZIAL"), T::String, 5},
                            {QStringLiteral("STATUS"), T::String, 1},  {QStringLiteral("PAR"), T::String, 7}};
    const QStringList &kwoty = TdtmSprawJB_DW::Kwoty(typ);
    for (const QString &k : kwoty)
        p.append({k, T::Float});
    p.append({QStringLiteral("APAR"), T::String, 7});
    for (const QString &k : kwoty)
        p.append({QStringLiteral("A") + k, T::Float});
    return p;
}

// One family object serves both types. Its methods cast the module they are given to
// TdtmSprawJB_DW, which holds because that class's constructor is what hands this family to the
// base.
class RodzinaDW : public RodzinaSprawozdan {
public:
    // The row tables take their fields from the stored tables' definitions, the sum tables from
    // polaSum. The constructor of the module fetches the tables by these same names, so a renamed
    // entry has to be changed in both places.
    QVector<Tabela> UkladPamieci() const override
    {
        return {{QStringLiteral("MemD2"), TabeleSprawozdan::PolaPamieci(QStringLiteral("JBD2")), QStringLiteral("SrcD2")},
                {QStringLiteral("MemD2Sum"), polaSum(QStringLiteral("D")), QStringLiteral("srcD2Sum")},
                {QStringLiteral("MemW2"), TabeleSprawozdan::PolaPamieci(QStringLiteral("JBW2")), QStringLiteral("SrcW2")},
                {QStringLiteral("MemW2Sum"), polaSum(QStringLiteral("W")), QStringLiteral("SrcW2Sum")}};
    }

    void Wczytaj(TdtmSprawJB &modul, const QString &typ, int IDSPRAW) override;
    void Zapisz(TdtmSprawJB &modul, int IDSPRAW, bool LiczSume, const KluczSprawozdania &klucz) override;

    // The chapter dictionary is opened for the dział of the current row. A closed or empty row
    // table has no current row to read, so an empty dział is passed then.
    void OtworzSlownikiTypu(TdtmSprawJB &modul, const QString &typ) override
    {
        sprawdzTyp(typ);
        db::MemTable *mem = static_cast<TdtmSprawJB_DW &>(modul).TabelaWierszy(typ);
        const QString dzial = mem->active() && !mem->isEmpty() ? mem->fieldByName(QStringLiteral("DZIAL")).asString()
                                                               : QString();
        modul.Slowniki().otworzRozdzialy(*modul.rxqrS_Rozdz, dzial);
    }

    // All four tables are held, whichever type is in use. WznowKontrolki walks the same list, so
    // the two have to be called in pairs.
    void WstrzymajKontrolki(TdtmSprawJB &modul) override
    {
        auto &m = static_cast<TdtmSprawJB_DW &>(modul);
        for (db::MemTable *t : {m.MemD2, m.MemD2Sum, m.MemW2, m.MemW2Sum})
            t->disableControls();
    }
    void WznowKontrolki(TdtmSprawJB &modul) override
    {
        auto &m = static_cast<TdtmSprawJB_DW &>(modul);
        for (db::MemTable *t : {m.MemD2, m.MemD2Sum, m.MemW2, m.MemW2Sum})
            t->enableControls();
    }

private:
    static void wczytajSumy(TdtmSprawJB_DW &m, const QString &typ, int IDSPRAW, const TrybOdczytu &tryb,
                            const std::vector<QVector<QVariant>> &reczne);
    static void zapiszSumy(TdtmSprawJB_DW &m, const QString &typ, int IDSPRAW, bool LiczSume,
                           const KluczSprawozdania &klucz);
};

// The stored rows of a version (of one STATUS, unless empty) in the order
// they were written, from the buffer in buffer mode; executed.
db::Statement wierszeWersji(db::Database &baza, const TrybOdczytu &odczyt, const QString &tabela, int IDSPRAW,
                            const QString &status)
{
    db::Statement st(baza, odczyt.zapytanie(tabela, status.isEmpty() ? QStringLiteral("IDSPRAW=:IDSPRAW")
                                                                     : QStringLiteral("IDSPRAW=:IDSPRAW AND STATUS=:STATUS"),
                                            QStringLiteral("IDD")));
    st.bind(QStringLiteral("IDSPRAW"), IDSPRAW);
    // The status placeholder is in the text only when a status was given, so the binding follows
    // the same condition.
    if (!status.isEmpty())
        st.bind(QStringLiteral("STATUS"), status);
    if (odczyt.bufor)
        st.bind(QStringLiteral("BUF_ID"), odczyt.bufId);
    st.exec();
    return st;
}

// Rows of a select as memory records: each column into the field of its
// name (BUF_ID and columns the table lacks left out).
std::vector<QVector<QVariant>> rekordy(db::Statement &st, const db::MemTable &mem)
{
    QVector<int> cel;
    for (const db::FieldDef &k : st.columns()) {
        const db::Field *f = mem.findField(k.name);
        // Calculated fields are left out too, since they take no stored value. The target is
        // looked up once per column instead of once per value, and -1 marks a column to skip.
        cel << (f && !f->isCalculated() ? f->index() : -1);
    }
    std::vector<QVector<QVariant>> wynik;
    while (st.next()) {
        // The record is as wide as the table and starts with nulls, so fields the select does not
        // deliver stay null. Aggregated rows, for example, arrive without IDSPRAW or STATUS.
        QVector<QVariant> w(mem.fieldCount());
        for (int i = 0; i < cel.size(); ++i)
            if (cel[i] >= 0)
                w[cel[i]] = st.value(i);
        wynik.push_back(std::move(w));
    }
    return wynik;
}

// Both tables are emptied, the version is read in one go, repeated classifications are given free
// paragraphs, and only then are the rows appended. The sums come last and are taken as stored, not
// worked out again from the rows.
void RodzinaDW::Wczytaj(TdtmSprawJB &modul, const QString &typ, int IDSPRAW)
{
    sprawdzTyp(typ);
    auto &m = static_cast<TdtmSprawJB_DW &>(modul);
    // The flag is reset first, so that afterwards it tells whether this load changed a paragraph
    // and not an earlier one.
    m.Podwojone = false;
    // In mode 2 the post error handler answers a repeated key with the next suffix instead of a
    // message, so a load does not stop to ask.
    m.TrybBleduDopisania = 2;
    struct Tryb {
        TdtmSprawJB_DW &m;
        // Runs on an exception as well. The mode is set to 1, the one with the message, and not to
        // whatever it was before the load.
        ~Tryb() { m.TrybBleduDopisania = 1; }
    } tryb{m};
    db::MemTable &mem = *m.TabelaWierszy(typ);
    db::MemTable &sumy = *m.TabelaSum(typ);
    // Both tables stay held until the method returns, so stored amounts outside the keying limits
    // come in unchanged and no form handler runs on half-loaded data.
    ZawieszonaTabela zw(mem), zs(sumy);
    for (db::MemTable *t : {&mem, &sumy}) {
        if (!t->active())
            t->open();
        // An unfinished edit is cancelled and not posted, because the row it belongs to is about
        // to be thrown away; Zapisz does the opposite.
        if (t->isEditing())
            t->cancel();
        t->emptyTable();
    }
    db::Database &baza = *m.BazaSprawozdan();
    const TrybOdczytu odczyt{m.TrybBufora, m.BufId};

    // The version's rows in the order they were written, read at once: the
    // classification rows (STATUS "0") and the chapters' manual sums
    // (STATUS "1"); a row of any other status is no part of the report.
    std::vector<QVector<QVariant>> wiersze, reczne;
    {
        db::Statement st = wierszeWersji(baza, odczyt, tabelaWierszy(typ), IDSPRAW, QString());
        // Manual sum rows are read as records of the row table too, which is why wczytajSumy later
        // takes their values by that table's field positions.
        std::vector<QVector<QVariant>> wszystkie = rekordy(st, mem);
        const int poleStatus = mem.fieldByName(QStringLiteral("STATUS")).index();
        wiersze.reserve(wszystkie.size());
        for (QVector<QVariant> &w : wszystkie) {
            const QVariant &status = w.at(poleStatus);
            if (status.isNull())
                continue;
            const QString s = status.toString();
            if (s == QLatin1String("0"))
                wiersze.push_back(std::move(w));
            else if (s == QLatin1String("1"))
                reczne.push_back(std::move(w));
        }
    }
    const int polePar = mem.fieldByName(QStringLiteral("PAR")).index();
    const int poleUwagi = mem.fieldByName(QStringLiteral("UWAGI")).index();
    const int poleJestU = mem.fieldByName(QStringLiteral("JESTU")).index();
    // The error text below takes positions 0 and 1 of this list as dział and rozdział, so
    // Klasyfikacja has to keep beginning with those two.
    QVector<int> klucz;
    for (const QString &p : TdtmSprawJB_DW::Klasyfikacja(typ))
        klucz << mem.fieldByName(p).index();
    // A doubled classification is suffixed, so that every stored row comes in.
    QSet<QString> zajete;
    zajete.reserve(int(wiersze.size()));
    std::vector<QVector<QVariant>> doTabeli;
    doTabeli.reserve(wiersze.size());
    for (QVector<QVariant> &w : wiersze) {
        // One look-up a row: a key already taken leaves the set as it was.
        const qsizetype bylo = zajete.size();
        // Inserting first and comparing the size tells whether the key was new without a separate
        // search.
        zajete.insert(kluczWiersza(w, klucz));
        if (zajete.size() == bylo) {
            // The first row keeps its paragraph and later ones give way, in the order they were
            // written. Stored "431", "431", "431_1" of one chapter come in as "431", "431_1",
            // "431_2": the second takes the suffix the third had, so the third moves on.
            const QString par = wolnyParagraf(w, polePar, klucz, zajete);
            // This is thrown before a single row is appended, so the tables are left empty and not
            // half filled.
            if (par.isEmpty())
                throw EDatabaseError(QStringLiteral("Sprawozdanie zawiera zbyt wiele podwojonych klasyfikacji (dział %1, "
                                                    "rozdział %2, paragraf %3).")
                                         .arg(tekst(w.value(klucz.value(0))), tekst(w.value(klucz.value(1))),
                                              tekst(w.value(polePar))));
            w[polePar] = par;
            // The new key has to be recorded as well, or a later row stored under that very
            // paragraph would collide with it in the table's unique index.
            zajete.insert(kluczWiersza(w, klucz));
            m.Podwojone = true;
        }
        // The mark is derived from the remark at load, so a row with a remark shows it even when
        // the stored JESTU is empty.
        if (!pusty(w.value(poleUwagi)))
            w[poleJestU] = QStringLiteral("U");
        doTabeli.push_back(std::move(w));
    }
    {
        // Every row read has the status a new row is given ("0"): the rows go
        // in without the new row's handler run for each.
        db::DataSet::Event nowy = std::exchange(mem.onNewRecord, nullptr);
        // The guard puts the handler back even when appending throws; without it new rows keyed in
        // later would get no STATUS.
        const auto przywroc = qScopeGuard([&] { mem.onNewRecord = std::move(nowy); });
        mem.appendRows(std::move(doTabeli));
    }
    // This runs after the rows are in, while both tables are still held and mode 2 still applies.
    wczytajSumy(m, typ, IDSPRAW, odczyt, reczne);
    mem.first();
    sumy.first();
}

// `reczne`: the version's manual sum rows (STATUS "1" of the row table) as
// records of the row table's memory table, in the order they were written.
void RodzinaDW::wczytajSumy(TdtmSprawJB_DW &m, const QString &typ, int IDSPRAW, const TrybOdczytu &odczyt,
                            const std::vector<QVector<QVariant>> &reczne)
{
    db::Database &baza = *m.BazaSprawozdan();
    db::MemTable &sumy = *m.TabelaSum(typ);
    // Automatic sums, then the manual ones (STATUS "1" rows of the row table)
    // into the sum row of the same dział and rozdział.
    std::map<std::pair<QString, QString>, QVector<QVariant>> wiersze;
    // A new sum row: every manual sum 0, its control number "0".
    QVector<QVariant> pusty(sumy.fieldCount());
    pusty[sumy.fieldByName(QStringLiteral("PAR")).index()] = QStringLiteral("0");
    for (const QString &k : TdtmSprawJB_DW::Kwoty(typ))
        pusty[sumy.fieldByName(k).index()] = 0.0;
    // Gives the record of a chapter, made from the blank one on first use. Codes are trimmed for
    // the key, so differently padded automatic and manual rows meet. References into a std::map
    // stay valid when other entries are added.
    auto wiersz = [&](const QVariant &dzial, const QVariant &rozdzial) -> QVector<QVariant> & {
        return wiersze.try_emplace({tekst(dzial), tekst(rozdzial)}, pusty).first->second;
    };
    {
        db::Statement st = wierszeWersji(baza, odczyt, tabelaSum(typ), IDSPRAW, QString());
        const QVector<db::FieldDef> kolumny = st.columns();
        // Each column's field, found once: the stored PAR of this table is
        // none; the columns up to STATUS and the automatic sums.
        QVector<int> cel;
        int kolDzial = -1, kolRozdzial = -1;
        for (int i = 0; i < kolumny.size(); ++i) {
            const QString &n = kolumny.at(i).name;
            const db::Field *f = sumy.findField(n);
            // With the stored PAR skipped, the "0" of the blank record stands until a manual sum
            // row brings its own control number; a chapter without one keeps "0".
            cel << (f && n.compare(QLatin1String("PAR"), Qt::CaseInsensitive) != 0 ? f->index() : -1);
            if (kolDzial < 0 && n.compare(QLatin1String("DZIAL"), Qt::CaseInsensitive) == 0)
                kolDzial = i;
            if (kolRozdzial < 0 && n.compare(QLatin1String("ROZDZIAL"), Qt::CaseInsensitive) == 0)
                kolRozdzial = i;
        }
        while (st.next()) {
            // Two stored rows of one chapter land in the same record, the later values standing,
            // so the unique index of the sum table is not hit.
            QVector<QVariant> &w = wiersz(kolDzial >= 0 ? st.value(kolDzial) : st.value(QStringLiteral("DZIAL")),
                                         kolRozdzial >= 0 ? st.value(kolRozdzial) : st.value(QStringLiteral("ROZDZIAL")));
            for (int i = 0; i < cel.size(); ++i)
                if (cel.at(i) >= 0)
                    w[cel.at(i)] = st.value(i);
        }
    }
    {
        const db::MemTable &mem = *m.TabelaWierszy(typ);
        const auto pole = [&mem](const QString &n) { return mem.fieldByName(n).index(); };
        const int dzial = pole(QStringLiteral("DZIAL")), rozdzial = pole(QStringLiteral("ROZDZIAL")), par = pole(QStringLiteral("PAR"));
        // (field of the sum table, field of the row table)
        QVector<std::pair<int, int>> naglowek, kwoty;
        for (const char *n : {"IDD", "IDSPRAW", "ID_JB", "ID_JST", "ROK", "KWARTAL", "DZIAL", "ROZDZIAL", "STATUS"})
            naglowek.append({sumy.fieldByName(QLatin1String(n)).index(), pole(QLatin1String(n))});
        for (const QString &k : TdtmSprawJB_DW::Kwoty(typ))
            kwoty.append({sumy.fieldByName(k).index(), pole(k)});
        const int parSumy = sumy.fieldByName(QStringLiteral("PAR")).index();
        for (const QVector<QVariant> &r : reczne) {
            QVector<QVariant> &w = wiersz(r.at(dzial), r.at(rozdzial));
            // Header values of a manual row only fill gaps. They matter when a chapter has no
            // automatic row: the manual row then supplies the dział, rozdział and status of the
            // new record by itself.
            for (const auto &[i, j] : std::as_const(naglowek))
                if (w.at(i).isNull())
                    w[i] = r.at(j);
            // The control number and the amounts, in contrast, replace what is there, since the
            // manual row is their source.
            w[parSumy] = r.at(par);
            for (const auto &[i, j] : std::as_const(kwoty))
                w[i] = r.at(j);
        }
    }
    std::vector<QVector<QVariant>> rekordy;
    rekordy.reserve(wiersze.size());
    // The map hands the records over sorted by dział and then rozdział. Their contents are moved
    // out, so the map is not to be read after this loop.
    for (auto &[k, w] : wiersze)
        rekordy.push_back(std::move(w));
    sumy.appendRows(std::move(rekordy));
}

// Rows that hold nothing (no classification but perhaps a section, no
// amount to the cent, no remark: the blank row a new report starts with,
// with the section the cell check proposed for it) are not part of the report.
bool usunPusteWiersze(db::MemTable &mem, const QString &typ)
{
    QVector<int> klasyfikacja, kwoty;
    for (const QString &p : TdtmSprawJB_DW::Klasyfikacja(typ))
        if (p != QLatin1String("DZIAL"))
            klasyfikacja << mem.fieldByName(p).index();
    for (const QString &k : TdtmSprawJB_DW::Kwoty(typ))
        kwoty << mem.fieldByName(k).index();
    const int uwagi = mem.fieldByName(QStringLiteral("UWAGI")).index();
    // A row counts as empty only if all three tests pass: no code besides DZIAL, no amount and no
    // remark. Amounts are compared in cents, so 0.004 rounds to 0 and does not keep a row.
    auto pusty = [&](int r) {
        for (int i : klasyfikacja)
            if (!tekst(mem.rowValue(r, i)).isEmpty())
                return false;
        for (int i : kwoty)
            if (grosze(mem.rowValue(r, i)) != 0)
                return false;
        return tekst(mem.rowValue(r, uwagi)).isEmpty();
    };
    QVector<int> puste;
    for (int r = 0; r < mem.recordCount(); ++r)
        if (pusty(r))
            puste << r;
    // Returning before the table is held leaves the cursor where it was when there is nothing to
    // remove, and false tells the caller that no chapter can have lost its last row.
    if (puste.isEmpty())
        return false;
    ZawieszonaTabela z(mem);
    // Deleting from the bottom keeps the remaining positions right. With empty rows at 1 and 4,
    // record 5 goes first and record 2 is still in its place; record numbers start at 1, the
    // collected positions at 0.
    for (int i = puste.size() - 1; i >= 0; --i) {
        mem.setRecNo(puste[i] + 1);
        mem.deleteRecord();
    }
    mem.first();
    return true;
}

// The sum rows of rozdziały no row is left in (those of the rows above).
void usunSumyBezWierszy(db::MemTable &mem, db::MemTable &sumy)
{
    const int fD = mem.fieldByName(QStringLiteral("DZIAL")).index();
    const int fR = mem.fieldByName(QStringLiteral("ROZDZIAL")).index();
    // The chapters in use are collected once, with trimmed codes, so each sum row needs just one
    // look-up.
    QSet<QPair<QString, QString>> rozdzialy;
    for (int r = 0; r < mem.recordCount(); ++r)
        rozdzialy.insert({tekst(mem.rowValue(r, fD)), tekst(mem.rowValue(r, fR))});
    const int sD = sumy.fieldByName(QStringLiteral("DZIAL")).index();
    const int sR = sumy.fieldByName(QStringLiteral("ROZDZIAL")).index();
    ZawieszonaTabela z(sumy);
    // Runs backwards for the same reason as the row deletion above: a removed record shifts those
    // after it.
    for (int r = sumy.recordCount() - 1; r >= 0; --r)
        if (!rozdzialy.contains({tekst(sumy.rowValue(r, sD)), tekst(sumy.rowValue(r, sR))})) {
            sumy.setRecNo(r + 1);
            sumy.deleteRecord();
        }
    sumy.first();
}

// Stored rows are replaced in three steps: classification rows, manual sums, automatic sums. The
// first two share a table and depend on their order; the third has its own.
void RodzinaDW::Zapisz(TdtmSprawJB &modul, int IDSPRAW, bool LiczSume, const KluczSprawozdania &klucz)
{
    const QString &typ = klucz.TYPSPR;
    sprawdzTyp(typ);
    auto &m = static_cast<TdtmSprawJB_DW &>(modul);
    db::MemTable &mem = *m.TabelaWierszy(typ);
    db::MemTable &sumy = *m.TabelaSum(typ);
    for (db::MemTable *t : {&mem, &sumy}) {
        if (!t->active())
            t->open();
        // A row still being edited is posted, so the last value keyed in is saved. This comes
        // before anything stored is deleted.
        if (t->isEditing())
            t->post();
    }
    // The sums are pruned only when empty rows were taken out. Otherwise a sum row belonging to
    // the blank starting row would be saved for a chapter that has none.
    if (usunPusteWiersze(mem, typ))
        usunSumyBezWierszy(mem, sumy);
    // Zeroed once here, since both writes below add to the same total.
    if (LiczSume)
        m.SumaKwot = 0;
    const QString &tabela = tabelaWierszy(typ);
    const WierszeSprawozdania wiersze = m.Wiersze();
    // The classification rows replace every stored row of the version.
    m.DodajDoSumyKwot(wiersze.zapiszWiersze({.kod = typ,
                                             .IDSPRAW = IDSPRAW,
                                             .klucz = klucz,
                                             .tekstWstawiania = TabeleSprawozdan::TekstWstawiania(tabela),
                                             .tekstUsuwania = TabeleSprawozdan::TekstUsuwania(tabela),
                                             .LiczSume = LiczSume},
                                            mem));
    // The manual sums as STATUS "1" rows of the same table.
    db::MemTable reczne;
    // A working table with the stored row table's layout, used only to pass the manual sums to the
    // same row writer. It has no indexes, bounds or handlers, so the values go through as they
    // are.
    reczne.addFieldDefs(TabeleSprawozdan::PolaPamieci(tabela));
    reczne.open();
    {
        std::vector<QVector<QVariant>> rekordy;
        rekordy.reserve(size_t(sumy.recordCount()));
        const int n = reczne.fieldCount();
        auto pole = [&reczne](const QString &nazwa) { return reczne.fieldByName(nazwa).index(); };
        auto zSum = [&sumy](const QString &nazwa) { return sumy.fieldByName(nazwa).index(); };
        const QStringList &kwoty = TdtmSprawJB_DW::Kwoty(typ);
        for (int r = 0; r < sumy.recordCount(); ++r) {
            // Fields not set below stay null. A manual sum has no PAR4, no group code and no
            // remark; its PAR holds the chapter's control number.
            QVector<QVariant> w(n);
            w[pole(QStringLiteral("DZIAL"))] = sumy.rowValue(r, zSum(QStringLiteral("DZIAL")));
            w[pole(QStringLiteral("ROZDZIAL"))] = sumy.rowValue(r, zSum(QStringLiteral("ROZDZIAL")));
            // The status is set here and not copied, because it is the one thing that tells these
            // rows from classification rows when the version is loaded again.
            w[pole(QStringLiteral("STATUS"))] = QStringLiteral("1");
            w[pole(QStringLiteral("PAR"))] = sumy.rowValue(r, zSum(QStringLiteral("PAR")));
            for (const QString &k : kwoty)
                w[pole(k)] = sumy.rowValue(r, zSum(k));
            rekordy.push_back(std::move(w));
        }
        reczne.appendRows(std::move(rekordy));
    }
    // The delete text is narrowed to STATUS '1'. With the general one used above, this second
    // write would wipe out the classification rows just stored.
    m.DodajDoSumyKwot(wiersze.zapiszWiersze(
        {.kod = typ,
         .IDSPRAW = IDSPRAW,
         .klucz = klucz,
         .tekstWstawiania = TabeleSprawozdan::TekstWstawiania(tabela),
         .tekstUsuwania = QStringLiteral("DELETE FROM %1 WHERE IDSPRAW=:IDSPRAW AND STATUS='1'").arg(tabela),
         .LiczSume = LiczSume},
        reczne));
    // The automatic sums are written last and add nothing to SumaKwot; zapiszSumy leaves its
    // summing argument unnamed and unused.
    zapiszSumy(m, typ, IDSPRAW, LiczSume, klucz);
}

void RodzinaDW::zapiszSumy(TdtmSprawJB_DW &m, const QString &typ, int IDSPRAW, bool, const KluczSprawozdania &klucz)
{
    db::Database &baza = *m.BazaSprawozdan();
    db::MemTable &sumy = *m.TabelaSum(typ);
    const QString &tabela = tabelaSum(typ);
    SqlSprawozdan::wykonaj(baza, TabeleSprawozdan::TekstUsuwania(tabela), {{QStringLiteral("IDSPRAW"), IDSPRAW}});
    // The first five columns are bound from the report's key, the rest from the sum table. A
    // column added before DZIAL would also shift the number 5 used in both loops below.
    QStringList kolumny{QStringLiteral("IDSPRAW"), QStringLiteral("ID_JB"), QStringLiteral("ID_JST"), QStringLiteral("ROK"),
                        QStringLiteral("KWARTAL"), QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"), QStringLiteral("STATUS"),
                        QStringLiteral("APAR")};
    // Only the automatic amounts are listed, so R4 is stored here as AR4, while the manual R4 has
    // already gone into the row table.
    for (const QString &k : TdtmSprawJB_DW::Kwoty(typ))
        kolumny << QStringLiteral("A") + k;
    QStringList znaki;
    for (const QString &k : kolumny)
        znaki << QLatin1Char(':') + k;
    db::Statement wstaw(baza, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(tabela, kolumny.join(QLatin1Char(',')), znaki.join(QLatin1Char(','))));
    QVector<int> pola;
    // Field positions are found once for the columns from DZIAL on, so pola[0] belongs to
    // placeholder 5 and pola[2], the STATUS, to placeholder 7.
    for (int k = 5; k < kolumny.size(); ++k)
        pola << sumy.fieldByName(kolumny.at(k)).index();
    const int status = sumy.fieldByName(QStringLiteral("STATUS")).index();
    for (int r = 0; r < sumy.recordCount(); ++r) {
        wstaw.bind(0, IDSPRAW);
        wstaw.bind(1, klucz.ID_JB);
        wstaw.bind(2, klucz.ID_JST);
        wstaw.bind(3, klucz.okres.ROK);
        wstaw.bind(4, klucz.okres.OKRES);
        // The status is written as "1" whatever the memory row holds. The other values are bound
        // together with their field's type, which a null value could not supply by itself.
        for (int k = 0; k < pola.size(); ++k)
            wstaw.bind(k + 5, pola[k] == status ? QVariant(QStringLiteral("1")) : sumy.rowValue(r, pola[k]),
                       sumy.fields(pola[k]).dataType());
        wstaw.exec();
    }
}

} // namespace

TdtmSprawJB_DW::TdtmSprawJB_DW(QObject *owner, const KontekstSesji *kontekst)
    : TdtmSprawJB(owner, std::make_unique<RodzinaDW>(), kontekst)
{
    setObjectName(QStringLiteral("dtmSprawJB_DW"));
    // The names have to match those in UkladPamieci, since the base class holds the tables made
    // from that layout.
    MemD2 = Pamiec(QStringLiteral("MemD2"));
    MemD2Sum = Pamiec(QStringLiteral("MemD2Sum"));
    MemW2 = Pamiec(QStringLiteral("MemW2"));
    MemW2Sum = Pamiec(QStringLiteral("MemW2Sum"));
    SrcD2 = Zrodlo(MemD2);
    srcD2Sum = Zrodlo(MemD2Sum);
    SrcW2 = Zrodlo(MemW2);
    SrcW2Sum = Zrodlo(MemW2Sum);
    // Filled by RaportCzastkowych, which leaves it open for printing.
    qrPrintPar = new db::Query(this);
    qrPrintPar->setObjectName(QStringLiteral("qrPrintPar"));
    // Comes after the table pointers are set, because utworzTabele reaches the tables through
    // TabelaWierszy and TabelaSum.
    utworzTabele();
}

void TdtmSprawJB_DW::utworzTabele()
{
    for (const QString &typ : {QStringLiteral("D"), QStringLiteral("W")}) {
        db::MemTable *mem = TabelaWierszy(typ);
        db::MemTable *sumy = TabelaSum(typ);
        const QStringList &k = Klasyfikacja(typ);
        // The classification occurs once, in either order.
        QStringList par = k;
        par.removeAll(QStringLiteral("DZIAL"));
        par.removeAll(QStringLiteral("ROZDZIAL"));
        // PAR is moved to the front and PAR4 behind it, with the chapter codes appended later. For
        // "W" the list KOD_GRPAR, PAR, PAR4 becomes PAR, PAR4, KOD_GRPAR; for "D" it is in that
        // order already.
        par.move(par.indexOf(QStringLiteral("PAR")), 0);
        par.move(par.indexOf(QStringLiteral("PAR4")), 1);
        // The uniqueness of this index is what raises the repeated-key error that onPostError
        // deals with below.
        mem->addIndex({.name = QStringLiteral("PrimIndex"), .fields = k, .primary = true, .unique = true});
        mem->addIndex({.name = QStringLiteral("ParIndex"),
                       .fields = par + QStringList{QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL")},
                       .unique = true});
        // One sum row per chapter is a rule the rest of the code leans on: przelicz and
        // PokazSumeRozdzialu locate a row by these two codes and take the first hit.
        sumy->addIndex({.name = QStringLiteral("PrimIndex"),
                        .fields = {QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL")},
                        .primary = true,
                        .unique = true});
        // The classification rows' amounts and the manual sums of D are
        // bounded (W's R14 and the automatic sums are not).
        const double granica = 100000000000.0;
        for (const QString &kw : Kwoty(typ)) {
            if (kw == QLatin1String("R14"))
                continue;
            db::Field &f = mem->fieldByName(kw);
            // These limits are meant for keyed values. ZawieszonaTabela lifts them for loads and
            // fills, where stored or aggregated amounts may lie outside.
            f.setMinValue(-granica);
            f.setMaxValue(granica);
            if (typ == QLatin1String("D")) {
                sumy->fieldByName(kw).setMinValue(-granica);
                sumy->fieldByName(kw).setMaxValue(granica);
            }
        }
        mem->onNewRecord = [](db::DataSet &ds) { ds.fieldByName(QStringLiteral("STATUS")).setValue(QStringLiteral("0")); };
        // The type is captured by value because the handler outlives this loop. A new sum row
        // starts with manual sums of 0, which stay so when only the automatic sums are worked out.
        sumy->onNewRecord = [typ](db::DataSet &ds) {
            ds.fieldByName(QStringLiteral("STATUS")).setValue(QStringLiteral("1"));
            ds.fieldByName(QStringLiteral("PAR")).setValue(QStringLiteral("0"));
            for (const QString &kw : Kwoty(typ))
                ds.fieldByName(kw).setValue(0.0);
        };
        // Errors other than a repeated key are left alone, with the action unchanged, so they
        // follow the table's usual course.
        mem->onPostError = [this, typ](db::DataSet &ds, const std::exception &e, db::DataAction &a) {
            if (!dynamic_cast<const db::EKluczPowtorzony *>(&e))
                return;
            // Mode 0 aborts without a word, mode 1 shows the message and aborts, and any other
            // value tries the next paragraph. The load sets 2 and puts 1 back when it ends.
            switch (TrybBleduDopisania) {
            case 0:
                a = db::DataAction::Abort;
                break;
            case 1:
                ui::dialogs().messageDialog(ui::DialogKind::Error, kPodwojona, ui::Button::Ok);
                a = db::DataAction::Abort;
                break;
            default: {
                db::Field &par = ds.fieldByName(QStringLiteral("PAR"));
                // Each retry posts again and may fail again, so a taken "431_1" moves on to
                // "431_2" and so forth. The run ends at the latest when no suffix fits the column,
                // where the empty text leads to an abort.
                const QString nowy = nastepnyParagraf(par.asString());
                if (nowy.isEmpty()) {
                    a = db::DataAction::Abort;
                    break;
                }
                Podwojone = true;
                par.setValue(nowy);
                a = db::DataAction::Retry;
            }
            }
        };
        mem->createTable();
        sumy->createTable();
        // With the primary index active the rows are walked in classification order and not in the
        // order they were added.
        mem->setIndexName(QStringLiteral("PrimIndex"));
        sumy->setIndexName(QStringLiteral("PrimIndex"));
    }
}

// An unknown type gives null. Most callers dereference the result at once, so they check the type
// beforehand; PokazSumeRozdzialu tests the pointer instead.
db::MemTable *TdtmSprawJB_DW::TabelaWierszy(const QString &typ) const
{
    return typ == QLatin1String("D") ? MemD2 : typ == QLatin1String("W") ? MemW2 : nullptr;
}

db::MemTable *TdtmSprawJB_DW::TabelaSum(const QString &typ) const
{
    return typ == QLatin1String("D") ? MemD2Sum : typ == QLatin1String("W") ? MemW2Sum : nullptr;
}

// This list drives the sums, the bounds, the aggregating selects and the columns of the stored
// sums. A name added here needs a field in the row table, and polaSum then adds both the plain and
// the "A" field for it.
const QStringList &TdtmSprawJB_DW::Kwoty(const QString &typ)
{
    static const QStringList d{QStringLiteral("R1"),  QStringLiteral("R2"),  QStringLiteral("R3"),   QStringLiteral("R4"),
                               QStringLiteral("R9"),  QStringLiteral("R10"), QStringLiteral("R5"),   QStringLiteral("R6"),
                               QStringLiteral("R7"),  QStringLiteral("R8"),  QStringLiteral("R11"),  QStringLiteral("R11Z"),
                               QStringLiteral("R11R")};
    static const QStringList w{QStringLiteral("R1"),  QStringLiteral("R10"),  QStringLiteral("R4"),
                               QStringLiteral("R11"), QStringLiteral("R12"),  QStringLiteral("R9"),
                               QStringLiteral("R12U"), QStringLiteral("R12B"), QStringLiteral("R14")};
    return typ == QLatin1String("D") ? d : w;
}

// The order is the sort order of the primary index and of the group sums. DZIAL and ROZDZIAL have
// to come first, because the load's error text reads them by position. As with Kwoty, any type but
// "D" gets the list of "W".
const QStringList &TdtmSprawJB_DW::Klasyfikacja(const QString &typ)
{
    static const QStringList d{QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"), QStringLiteral("PAR"),
                               QStringLiteral("PAR4")};
    static const QStringList w{QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"), QStringLiteral("KOD_GRPAR"),
                               QStringLiteral("PAR"), QStringLiteral("PAR4")};
    return typ == QLatin1String("D") ? d : w;
}

// ---- sums ---------------------------------------------------------------------------------------------------

void TdtmSprawJB_DW::przelicz(const QString &typ, bool zReczne, bool zCzwartaCyfra, const QString &dzial,
                              const QString &rozdzial, bool jedenRozdzial)
{
    // The rows are first gathered by chapter in a map, then each chapter's sum row is found or
    // added and written, and finally stale sum rows are removed. The row table's cursor is not
    // moved, as values are read by row position.
    sprawdzTyp(typ);
    db::MemTable &mem = *TabelaWierszy(typ);
    db::MemTable &sumy = *TabelaSum(typ);
    // A value still being edited would be missing from the sums, so both tables are posted first.
    if (mem.isEditing())
        mem.post();
    if (sumy.isEditing())
        sumy.post();
    const QStringList &kwoty = Kwoty(typ);
    const int fDzial = mem.fieldByName(QStringLiteral("DZIAL")).index();
    const int fRozdzial = mem.fieldByName(QStringLiteral("ROZDZIAL")).index();
    const int fPar = mem.fieldByName(QStringLiteral("PAR")).index();
    const int fPar4 = mem.fieldByName(QStringLiteral("PAR4")).index();
    QVector<int> fKwoty;
    for (const QString &k : kwoty)
        fKwoty << mem.fieldByName(k).index();

    // The rozdziały of the rows with their control numbers and sums in cents.
    struct Suma {
        qint64 kontrolna = 0;
        QVector<qint64> grosze;
    };
    std::map<std::pair<QString, QString>, Suma> rozdzialy;
    for (int r = 0; r < mem.recordCount(); ++r) {
        const QString d = tekst(mem.rowValue(r, fDzial)), rz = tekst(mem.rowValue(r, fRozdzial));
        // In single-chapter mode both codes have to match. Row texts are trimmed here, and
        // PrzeliczRozdzial trims the codes it passes.
        if (jedenRozdzial && (d != dzial || rz != rozdzial))
            continue;
        auto [it, nowy] = rozdzialy.try_emplace({d, rz});
        Suma &s = it->second;
        if (nowy) {
            // The control number starts from what LiczbaKontrolna gives for the two chapter codes
            // with no paragraph; the paragraphs of the rows are then added one by one.
            s.kontrolna = LiczbaKontrolna(d, rz, {});
            s.grosze.fill(0, kwoty.size());
        }
        // A row without a paragraph adds nothing to the control number.
        const QString par = tekst(mem.rowValue(r, fPar));
        // The fourth digit is joined on as text, not added as a number: paragraph "431" with PAR4
        // "0" counts 4310, and without the fourth digit it counts 431.
        if (!par.isEmpty())
            s.kontrolna += liczba(zCzwartaCyfra ? par + tekst(mem.rowValue(r, fPar4)) : par);
        // Three rows of 0.10 give 30 cents and so exactly 0.30 when divided back at the end.
        for (int k = 0; k < fKwoty.size(); ++k)
            s.grosze[k] += grosze(mem.rowValue(r, fKwoty[k]));
    }

    // The manual sums' fields hold their sums (the automatic ones hold any).
    const auto miesciSie = [&](const QVector<qint64> &grosze) {
        for (int k = 0; k < kwoty.size(); ++k)
            if (!ZakresSum::Miesci(sumy.fieldByName(kwoty[k]), double(grosze[k]) / 100.0))
                return false;
        return true;
    };
    // The loop below moves the sum table's cursor from row to row, so bound controls are held back
    // meanwhile.
    WylaczoneKontrolki wk(sumy);
    // Locating and appending lose the user's place, so it is remembered first. An empty table has
    // no place to remember and gives an empty bookmark.
    const db::Bookmark miejsce = sumy.isEmpty() ? db::Bookmark() : sumy.getBookmark();
    const QString klucz = QStringLiteral("DZIAL;ROZDZIAL");
    for (const auto &[kod, s] : rozdzialy) {
        // A sum its field cannot hold is not written (the sum row stays as
        // it was): the save refuses it, naming it, until the amounts are back in range.
        if (zReczne && !miesciSie(s.grosze))
            continue;
        // A chapter that has a sum row is edited in place, which keeps its keyed manual sums when
        // zReczne is off.
        if (sumy.locate(klucz, QVariantList{kod.first, kod.second}))
            sumy.edit();
        else {
            // Appending runs the new-record handler, so PAR is "0" and the manual amounts are 0
            // before the values below are set.
            sumy.append();
            sumy.fieldByName(QStringLiteral("DZIAL")).setValue(kod.first);
            sumy.fieldByName(QStringLiteral("ROZDZIAL")).setValue(kod.second);
        }
        sumy.fieldByName(QStringLiteral("STATUS")).setValue(QStringLiteral("1"));
        const QString kontrolna = QString::number(s.kontrolna);
        sumy.fieldByName(QStringLiteral("APAR")).setValue(kontrolna);
        // With zReczne the manual control number follows the automatic one; without it the one
        // keyed in stays, so the two can be compared.
        if (zReczne)
            sumy.fieldByName(QStringLiteral("PAR")).setValue(kontrolna);
        for (int k = 0; k < kwoty.size(); ++k) {
            const double v = double(s.grosze[k]) / 100.0;
            // The automatic sum is written in both modes, the manual one only on request. A
            // chapter total of 12345 cents goes into AR4 as 123.45, and into R4 only when zReczne
            // is set.
            sumy.fieldByName(QStringLiteral("A") + kwoty[k]).setValue(v);
            if (zReczne)
                sumy.fieldByName(kwoty[k]).setValue(v);
        }
        sumy.post();
    }
    // Single-chapter mode must not clean up: its map holds one chapter at most, so the sum rows of
    // all the others would look as if they had no rows.
    if (!jedenRozdzial) {
        // Sum rows of rozdziały without rows, or without a control number, go.
        const int fD = sumy.fieldByName(QStringLiteral("DZIAL")).index();
        const int fR = sumy.fieldByName(QStringLiteral("ROZDZIAL")).index();
        const int fA = sumy.fieldByName(QStringLiteral("APAR")).index();
        for (int r = sumy.recordCount() - 1; r >= 0; --r) {
            const QString apar = tekst(sumy.rowValue(r, fA));
            const bool jest = rozdzialy.count({tekst(sumy.rowValue(r, fD)), tekst(sumy.rowValue(r, fR))}) > 0;
            // A row stays only if its chapter still has rows and its automatic control number is
            // neither empty nor "0".
            if (jest && !apar.isEmpty() && apar != QLatin1String("0"))
                continue;
            sumy.setRecNo(r + 1);
            sumy.deleteRecord();
        }
    }
    // The remembered row may be one of those just deleted, so the bookmark is tested before it is
    // used.
    if (!miejsce.isNull() && sumy.bookmarkValid(miejsce))
        sumy.gotoBookmark(miejsce);
}

void TdtmSprawJB_DW::PrzeliczSumy(const QString &typ, bool zReczne, bool zCzwartaCyfra)
{
    przelicz(typ, zReczne, zCzwartaCyfra, {}, {}, false);
}

void TdtmSprawJB_DW::PrzeliczRozdzial(const QString &typ, const QString &dzial, const QString &rozdzial, bool zReczne,
                                      bool zCzwartaCyfra)
{
    // Nothing is done when both codes are empty, as on a fresh row; one code alone is enough to go
    // on.
    if (dzial.isEmpty() && rozdzial.isEmpty())
        return;
    przelicz(typ, zReczne, zCzwartaCyfra, dzial.trimmed(), rozdzial.trimmed(), true);
}

void TdtmSprawJB_DW::PrzeliczSumyD2()
{
    // Emptying the table first drops the keyed manual sums. The full pass then writes manual and
    // automatic sums from the same rows.
    MemD2Sum->emptyTable();
    PrzeliczSumy(QStringLiteral("D"), true);
}

// Does for "W" what PrzeliczSumyD2 does for "D", with the same loss of keyed manual sums.
void TdtmSprawJB_DW::PrzeliczSumyW2()
{
    MemW2Sum->emptyTable();
    PrzeliczSumy(QStringLiteral("W"), true);
}

// The report is saved only if the sums could be rebuilt. A failure there is recorded through
// ustawBlad, while an unknown type returns false with no error recorded.
bool TdtmSprawJB_DW::PrzeliczIZapisz(const QString &typ)
{
    if (!JestTypem(typ))
        return false;
    try {
        typ == QLatin1String("D") ? PrzeliczSumyD2() : PrzeliczSumyW2();
    } catch (const std::exception &e) {
        ustawBlad(e);
        return false;
    }
    return ZapiszBiezace(typ, false);
}

bool TdtmSprawJB_DW::PokazSumeRozdzialu(const QString &typ)
{
    db::MemTable *mem = TabelaWierszy(typ);
    db::MemTable *sumy = TabelaSum(typ);
    // The sum table pointer needs no test of its own: both look-ups know the same types, so it is
    // null only when the row table is, and that is tested first.
    if (!mem || !mem->active() || mem->isEmpty() || !sumy->active())
        return false;
    // Moves the sum table to the chapter of the current row. False also means that the chapter has
    // no sum row yet, for example before its first recalculation.
    return sumy->locate(QStringLiteral("DZIAL;ROZDZIAL"),
                        QVariantList{mem->fieldByName(QStringLiteral("DZIAL")).asString(),
                                     mem->fieldByName(QStringLiteral("ROZDZIAL")).asString()});
}

// ---- group and partial-report sums ----------------------------------------------------------------------------

namespace {

// "SUM(R1) AS R1, SUM(R2) AS R2, ..." over the type's amounts.
QString sumyKwot(const QString &typ, const QString &alias)
{
    QStringList s;
    // The alias comes with its dot: "db." and R1 give "SUM(db.R1) AS R1". The plain output name is
    // needed because rekordy matches columns to fields by name.
    for (const QString &k : TdtmSprawJB_DW::Kwoty(typ))
        s << QStringLiteral("SUM(%1%2) AS %2").arg(alias, k);
    return s.join(QStringLiteral(", "));
}

QString kolumnyKlasyfikacji(const QString &typ, const QString &alias)
{
    // One text serves both the select list and the GROUP BY, so the two cannot get out of step.
    QStringList s;
    for (const QString &k : TdtmSprawJB_DW::Klasyfikacja(typ))
        s << alias + k;
    return s.join(QStringLiteral(", "));
}

// The current versions of a unit's partial reports of a type and period.
const char *const kWersjeCzastkowe =
    "SELECT IDSPRAW FROM JBSPRAWAKT WHERE CZAST<>0 AND ID_JB=:ID_JB AND ID_JST=:ID_JST AND TYPSPR=:TYPSPR "
    "AND ROK=:ROK AND OKRES=:OKRES AND OKRES2=:OKRES2";

void wiazCzastkowe(db::Statement &st, const QString &typ, const KluczSprawozdania &k)
{
    // The type is added to the unit and period values because the select of partial versions
    // filters by it as well. Statements that embed that select are bound with the same set.
    SqlSprawozdan::wiaz(st, SqlSprawozdan::kluczOkresu(k) + SqlSprawozdan::Parametry{{QStringLiteral("TYPSPR"), typ}});
}

// Fills the row table with aggregated rows (classification, amounts, remark).
void wypelnij(db::MemTable &mem, std::vector<QVector<QVariant>> &&wiersze)
{
    // Holding the table also lifts its bounds, so a total of several units may exceed the limit
    // set for one keyed amount. The new-record handler is not held back; aggregated rows bring no
    // STATUS of their own.
    ZawieszonaTabela z(mem);
    if (!mem.active())
        mem.open();
    if (mem.isEditing())
        mem.cancel();
    mem.emptyTable();
    mem.appendRows(std::move(wiersze));
}

} // namespace

// Replaces the rows in memory with the totals of the chosen group of reports and then rebuilds the
// chapter sums from them. Nothing is saved here.
bool TdtmSprawJB_DW::LiczZbiorcze(const QString &typ, int CZAST)
{
    if (!JestTypem(typ))
        return false;
    wyczyscBlad();
    bool wynik = true;
    try {
        const KontekstSesji k = Kontekst();
        const KluczSprawozdania grupa{.ID_JST = k.ID_JST, .ID_JB = k.ID_JB, .okres = k.okres(), .TYPSPR = typ,
                                      .PODTYP = 0, .CZAST = CZAST};
        db::MemTable &mem = *TabelaWierszy(typ);
        const QString klasyfikacja = kolumnyKlasyfikacji(typ, QStringLiteral("db."));
        // Only STATUS '0' rows are added up. The manual sums sit in the same table as STATUS '1'
        // and would count the amounts a second time.
        db::Statement st(*BazaSprawozdan(),
                         QStringLiteral("SELECT %1, %2 FROM %3 db WHERE db.STATUS='0' AND %4 GROUP BY %1 ORDER BY %1")
                             .arg(klasyfikacja, sumyKwot(typ, QStringLiteral("db.")), tabelaWierszy(typ),
                                  SumyGrupowe::WarunekWersji(QStringLiteral("db.IDSPRAW"))));
        SumyGrupowe::Wiaz(st, grupa);
        st.exec();
        // The rows are read in full before wypelnij empties the table, so a failing select leaves
        // the previous rows in memory.
        wypelnij(mem, rekordy(st, mem));
        mem.first();
    } catch (const std::exception &e) {
        ustawBlad(e);
        wynik = false;
    }
    try {
        // Runs even when the select failed, so the sums agree with whatever rows the table holds
        // at that point.
        typ == QLatin1String("D") ? PrzeliczSumyD2() : PrzeliczSumyW2();
    } catch (const std::exception &e) {
        // The first error is kept, since the later one may be just its consequence.
        if (wynik)
            ustawBlad(e);
        wynik = false;
    }
    return wynik;
}

QVector<int> TdtmSprawJB_DW::WersjeCzastkowe(const QString &typ, const KluczSprawozdania &klucz)
{
    // Sorted by the partial report's number. A database error is thrown on to the caller; both
    // SumujCzastkowe and RaportCzastkowych catch it.
    db::Statement st(*BazaSlownikow(), QLatin1String(kWersjeCzastkowe) + QStringLiteral(" ORDER BY CZAST"));
    wiazCzastkowe(st, typ, klucz);
    st.exec();
    QVector<int> wersje;
    while (st.next())
        wersje << st.value(0).toInt();
    return wersje;
}

// Returns the number of partial versions added up, 0 when there are none and -1 for an unknown
// type or an error, so callers have to tell 0 from -1.
int TdtmSprawJB_DW::SumujCzastkowe(const QString &typ, const KluczSprawozdania &klucz)
{
    if (!JestTypem(typ))
        return -1;
    wyczyscBlad();
    try {
        db::MemTable &mem = *TabelaWierszy(typ);
        db::MemTable &sumy = *TabelaSum(typ);
        // Both tables are emptied before the partial versions are looked up, so a result of 0
        // leaves an empty report and not the rows of the one before.
        wypelnij(mem, {});
        {
            ZawieszonaTabela z(sumy);
            sumy.emptyTable();
        }
        const QVector<int> wersje = WersjeCzastkowe(typ, klucz);
        if (wersje.isEmpty())
            return 0;
        db::Database &baza = *BazaSprawozdan();
        const QString klasyfikacja = kolumnyKlasyfikacji(typ, QString());
        const QString wCzastkowych = QStringLiteral(" IDSPRAW IN (") + QLatin1String(kWersjeCzastkowe) + QLatin1Char(')');
        db::Statement st(baza, QStringLiteral("SELECT %1, %2 FROM %3 WHERE STATUS='0' AND %4 GROUP BY %1")
                                   .arg(klasyfikacja, sumyKwot(typ, QString()), tabelaWierszy(typ), wCzastkowych));
        wiazCzastkowe(st, typ, klucz);
        st.exec();
        std::vector<QVector<QVariant>> wiersze = rekordy(st, mem);
        QVector<int> pola;
        for (const QString &p : Klasyfikacja(typ))
            pola << mem.fieldByName(p).index();
        // Maps a classification key to its place in the aggregated rows, so that each remark finds
        // its row without a search. The places stay valid because rows are changed but not added
        // or removed before the fill.
        QHash<QString, int> indeks;
        for (int i = 0; i < int(wiersze.size()); ++i)
            indeks.insert(kluczWiersza(wiersze[size_t(i)], pola), i);

        // The remarks of equal classifications, one after another in the order of the partial reports.
        const int fUwagi = mem.fieldByName(QStringLiteral("UWAGI")).index();
        const int fJestU = mem.fieldByName(QStringLiteral("JESTU")).index();
        // The condition is trimmed because it begins with a blank, and here "w." has to stand
        // directly before IDSPRAW. The version number and IDD are selected for the ordering.
        db::Statement uw(baza, QStringLiteral("SELECT a.CZAST, w.IDD, %1, w.UWAGI FROM %2 w JOIN JBSPRAWAKT a ON "
                                              "a.IDSPRAW = w.IDSPRAW WHERE w.STATUS='0' AND w.UWAGI IS NOT NULL AND w.%3 "
                                              "ORDER BY a.CZAST, w.IDD")
                                   .arg(kolumnyKlasyfikacji(typ, QStringLiteral("w.")), tabelaWierszy(typ), wCzastkowych.trimmed()));
        wiazCzastkowe(uw, typ, klucz);
        uw.exec();
        // The remarks pass through rekordy too, which puts their classification into the same
        // field positions as the aggregated rows. That makes the two keys comparable.
        for (const QVector<QVariant> &u : rekordy(uw, mem)) {
            const QString tresc = u.value(fUwagi).toString();
            if (tresc.trimmed().isEmpty())
                continue;
            // A remark whose classification is not among the aggregated rows is passed over.
            const int i = indeks.value(kluczWiersza(u, pola), -1);
            if (i < 0)
                continue;
            QVector<QVariant> &w = wiersze[size_t(i)];
            const QString dotad = w.value(fUwagi).toString();
            // Remarks "a" and "b" from two partial reports give "a", a line break and "b". The
            // first one goes in without a leading break.
            w[fUwagi] = dotad.isEmpty() ? tresc : dotad + QStringLiteral("\r\n") + tresc;
            w[fJestU] = QStringLiteral("U");
        }
        wypelnij(mem, std::move(wiersze));
        mem.first();
        // Only the row table has been filled; the chapter sums are still empty and are rebuilt by
        // a separate call to PrzeliczSumy or its variants.
        return wersje.size();
    } catch (const std::exception &e) {
        ustawBlad(e);
        return -1;
    }
}

// False stands both for no partial reports and for a failure. The error is cleared at the start,
// so a recorded one tells the two apart.
bool TdtmSprawJB_DW::RaportCzastkowych(const QString &typ, const KluczSprawozdania &klucz)
{
    if (!JestTypem(typ))
        return false;
    wyczyscBlad();
    try {
        qrPrintPar->close();
        if (WersjeCzastkowe(typ, klucz).isEmpty())
            return false;
        const bool d = typ == QLatin1String("D");
        // The names become the output columns the print form reads, so they are written out here
        // and not built from Kwoty. R11 of "D" and R12 of "W" are not among them.
        const QString kwoty = d ? QStringLiteral("sum(q.r1) as r1, sum(q.r4) as r4, sum(q.r9) as r9, sum(q.r10) as r10, "
                                                 "sum(q.r2) as r2, sum(q.r3) as r3, sum(q.r5) as r5, sum(q.r6) as r6, "
                                                 "sum(q.r7) as r7, sum(q.r8) as r8, sum(q.r11z) as r11z, sum(q.r11r) as r11r")
                                : QStringLiteral("sum(q.r1) as r1, sum(q.r4) as r4, sum(q.r10) as r10, sum(q.r11) as r11, "
                                                 "sum(q.r12U) as r12U, sum(q.r12B) as r12B, sum(q.r14) as r14, "
                                                 "sum(q.r9) as r9");
        // The period's first and last day are bound values, never text in the statement.
        const QString sql =
            QStringLiteral(
                "select max(p.nazwa) as nazwa_par, q.dzial, max(d.nazwa) as nazwa_dzial, q.rozdzial, "
                "max(r.nazwa) as nazwa_rozdzial, q.par, q.par4, max(a.nazwa) as nazwa, %1 "
                "from %2 q left outer join %3 p on q.par=p.par left outer join s_dzial d on q.dzial=d.dzial "
                "left outer join s_rozdz r on r.rozdzial=q.rozdzial left outer join jbsprawozd s on s.idspraw=q.idspraw "
                "left outer join s_sprczast a on s.czast=a.czast "
                "where a.dpocz<=:POCZATEK and a.dkon>=:KONIEC and p.dpocz<=:POCZATEK and p.dkon>=:KONIEC "
                "and r.dpocz<=:POCZATEK and r.dkon>=:KONIEC and d.dpocz<=:POCZATEK and d.dkon>=:KONIEC "
                "and q.idspraw in (%4) group by a.nazwa, q.dzial, q.rozdzial, q.par, q.par4 "
                "order by a.nazwa, q.dzial, q.rozdzial, q.par, q.par4")
                .arg(kwoty, tabelaWierszy(typ), d ? QStringLiteral("s_pard") : QStringLiteral("s_parw"),
                     QLatin1String(kWersjeCzastkowe));
        // The date conditions on the joined dictionaries make the outer joins behave as inner
        // ones: a row whose dział, rozdział or paragraph has no entry covering the whole period
        // drops out. The names are wrapped in max because they are not part of the grouping.
        qrPrintPar->setDatabase(BazaSlownikow());
        qrPrintPar->setSql(sql);
        const SqlSprawozdan::Parametry p = SqlSprawozdan::kluczOkresu(klucz)
            + SqlSprawozdan::Parametry{{QStringLiteral("TYPSPR"), typ},
                                       {QStringLiteral("POCZATEK"), uOkresy::PoczatekOkresu(klucz.okres.ROK, klucz.okres.OKRES)},
                                       {QStringLiteral("KONIEC"), uOkresy::KoniecOkresu(klucz.okres.ROK, klucz.okres.OKRES)}};
        // Values are matched to placeholders by name, and a name the statement does not use is
        // skipped.
        for (const auto &[nazwa, wartosc] : p)
            if (db::Param *par = qrPrintPar->params().findParam(nazwa)) {
                // Only dates get an explicit type; the other parameters are left Unknown and carry
                // just their value.
                par->setDataType(wartosc.typeId() == QMetaType::QDate ? db::FieldType::Date : db::FieldType::Unknown);
                par->setValue(wartosc);
            }
        qrPrintPar->open();
        return true;
    } catch (const std::exception &e) {
        ustawBlad(e);
        return false;
    }
}

namespace {

// The sums of the current row's rozdział under the grid, as the form names them.
const QString kPodpisSumyRozdzialu = QStringLiteral("Suma rozdziału");

// The columns of the revenue and expenditure forms as they are captioned
// ("R4": "Dochody wykonane"; the expenditure's liabilities by the header
// cells over them), every column of every layout: what a finding's field is
// shown as.
QVector<PodpisPola> podpisyKolumnD()
{
    // No single set of switches shows every column, so the captions of two layouts are joined: one
    // with podzial2006 off and one with its default, both for a municipality or city.
    PrzelacznikiD2 p;
    p.gminaLubMiasto = true;
    p.podzial2006 = false;
    QVector<PodpisPola> podpisy;
    for (const QVector<KolumnaD2> &kolumny : {KolumnyD2(p), KolumnyD2(PrzelacznikiD2{.gminaLubMiasto = true})})
        for (const KolumnaD2 &k : kolumny)
            if (const QString n = NapisNaglowka(k.naglowek); !n.isEmpty())
                podpisy.append({k.pole, n});
    // "SUMA" is no grid column, so its caption is added by hand.
    podpisy.append({QStringLiteral("SUMA"), kPodpisSumyRozdzialu});
    return podpisy;
}

QVector<PodpisPola> podpisyKolumnW()
{
    // The default switches already stand for the split liabilities and the 2010 layout; turning
    // grouping on takes in the paragraph groups as well.
    PrzelacznikiW2 p;
    p.grupowanie = true;
    QVector<PodpisPola> podpisy;
    const QVector<KomorkaNaglowka> naglowek = NaglowekW2(p);
    for (const KolumnaDW &k : KolumnyW2(p)) {
        // The header cells over a column come first, because several columns share a caption that
        // makes sense only with the cell above it. The column's own caption is the fallback, and a
        // column with neither gets no entry.
        QString n = NazwaWNaglowku(naglowek, k.pole);
        if (n.isEmpty())
            n = NapisNaglowka(k.naglowek);
        if (!n.isEmpty())
            podpisy.append({k.pole, n});
    }
    podpisy.append({QStringLiteral("SUMA"), kPodpisSumyRozdzialu});
    return podpisy;
}

} // namespace

// Describes the types to the framework as data, with designated initialisers, so a member not
// named keeps its default. The order of members has to follow their declaration, as the language
// demands.
void ZadeklarujTypyDW()
{
    // The columns of 2010 an archive from a period ending 2010-12-31 or later
    // must have (asked about when it lacks one).
    const QDate struktura2010(2010, 12, 31);
    // The amounts an older structure lacks (R11 not even the 2010 check asks for).
    const QStringList dawneD{QStringLiteral("R11"), QStringLiteral("R11Z"), QStringLiteral("R11R")};
    using Wczytywanie = OpisTypuSprawozdania::WczytywanieArchiwum;
    // A paragraph row names the section of its chapter and paragraph.
    const Wczytywanie::Klasyfikacja klasyfikacja{.pole = QStringLiteral("STATUS"), .wartosc = QStringLiteral("0"),
                                                 .dzial = QStringLiteral("DZIAL"),
                                                 .podrzedne = {QStringLiteral("ROZDZIAL"), QStringLiteral("PAR")}};
    // A temporary family object is made just to ask for its layout. As this is a function, the
    // field definitions are fetched when the framework calls it and not while the types are being
    // declared.
    const auto uklad = [] { return RodzinaDW().UkladPamieci(); };
    // A package's row elements and the columns they fill, in pairs.
    const auto pary = [](std::initializer_list<const char *> n) {
        // The flat list is read two at a time, element name and then column, so "PL" fills R1 and
        // "DW" fills R4. It has to keep an even length; one missing entry would shift all pairs
        // after it.
        QStringList w;
        for (const char *p : n)
            w << QString::fromLatin1(p);
        return w;
    };
    const QStringList kolumnyD = pary({"Dzial", "DZIAL", "Rozdzial", "ROZDZIAL", "Paragraf", "PAR", "P4", "Par4",
                                       "PL", "R1", "NA", "R2", "PO", "R3", "DW", "R4", "DO", "R9", "NO", "R10", "NZ",
                                       "R5", "NP", "R6", "SO", "R7", "SU", "R8", "UZ", "R11Z", "OT", "R11R", "Uwagi",
                                       "UWAGI"});
    // Element names are not shared between the two types' columns: R4 is "WW" here and "DW" in the
    // list above, so the lists cannot be merged.
    const QStringList kolumnyW = pary({"Dzial", "DZIAL", "Rozdzial", "ROZDZIAL", "Grupa", "KOD_GRPAR", "Paragraf",
                                       "PAR", "P4", "Par4", "PL", "R1", "ZA", "R10", "WW", "R4", "ZO", "R11", "WN",
                                       "R9", "LU", "R12U", "RB", "R12B", "WFS", "R14", "Uwagi", "UWAGI"});
    const QVector<ZrodloWeryfikacji> zrodla = {{QStringLiteral("D2"), QStringLiteral("MemD2")},
                                               {QStringLiteral("W2"), QStringLiteral("MemW2")}};
    // The files of the template objects serving every period, then the
    // versions of the objects that serve only some.
    auto szablony = [](std::initializer_list<const char *> pliki, QVector<SzablonTypu> wersje) {
        // Files given by name alone carry no dates and serve every period; the dated versions are
        // appended after them.
        QVector<SzablonTypu> s;
        for (const char *p : pliki)
            s.append({.plik = QString::fromLatin1(p)});
        return s + wersje;
    };
    // Last days of older template versions. The csv and par files of "W" that end on the second
    // date are followed by versions that begin on the next day, so moving one date means moving
    // its neighbour.
    const QDate do2006(2006, 5, 31), do2009(2006, 6, 20);
    // An empty date leaves that side open: with no start the file serves all earlier periods, with
    // no end all later ones.
    auto wersja = [](const char *plik, QDate od, QDate do_) { return SzablonTypu{QString::fromLatin1(plik), od, do_}; };
    // The group sums: the rows of status "0" of the chosen part, by classification.
    auto sumy = [](int kolejnosc, const char *pozycja, const char *tabela, const QStringList &kwoty) {
        using S = OpisTypuSprawozdania::SumaGrupowa;
        // Both types share the keys and differ in table and amounts. The amounts are passed in and
        // not taken from Kwoty, because R11 of "D" and R12 of "W" are left out of the group sums.
        return S{.krok = S::Krok::Wiersze, .pozycja = QString::fromLatin1(pozycja), .kolejnosc = kolejnosc, .status0 = true,
                 .czesci = true,
                 .strony = {{.tabela = QString::fromLatin1(tabela),
                             .klucze = {{QStringLiteral("DZIAL"), 3}, {QStringLiteral("ROZDZIAL"), 5}, {QStringLiteral("PAR"), 3},
                                        {QStringLiteral("PAR4"), 1}},
                             .kwoty = kwoty}}};
    };
    // The amount lists below differ by purpose. R11 is in the archive columns and in
    // kwotyRozdzialow, which takes Kwoty whole, but not in the package or the group sums. A new
    // column therefore has to be considered in each list. The caption function builds its list
    // when it is called.
    TypySprawozdan::Zadeklaruj({
        .kod = QStringLiteral("D"),
        .rodzina = QStringLiteral("DW"),
        .tabelaGlowna = QStringLiteral("MemD2"),
        .tabeleWierszy = {QStringLiteral("JBD2"), QStringLiteral("JBD2SUM")},
        .kodyWierszy = {{.kod = QStringLiteral("D"), .tabela = QStringLiteral("JBD2")},
                        {.kod = QStringLiteral("DSUM"), .tabela = QStringLiteral("JBD2SUM")}},
        .uklad = uklad,
        .zrodlaWeryfikacji = zrodla,
        .weryfikacjaCalosci = true,
        .symbol = QStringLiteral("Rb-27S"),
        .symbolNaWydruk = QStringLiteral("Rb-27S"),
        .tytul = QStringLiteral("Sprawozdanie o dochodach budżetowych"),
        .oCzym = QStringLiteral("dochodach"),
        .szablony = szablony({"jb_frSprD.frf", "jb_frSprD_R.frf", "jb_frSprD_csv.frf", "jb_frSprD_par.frf",
                              "jb_frSprD_epodpis.frf", "jb_czastdoch.frf"},
                             {wersja("jb_frSprD_2005.frf", {}, do2006), wersja("jb_frSprD_R_2005.frf", {}, do2006),
                              wersja("jb_frSprD_csv_2005.frf", {}, do2006), wersja("jb_frSprD_par_2005.frf", {}, do2006)}),
        .arkusz = QStringLiteral("Dochody"),
        .otwieracz = QStringLiteral("InpD2JB.OtworzSprawozdanie"),
        // The error list jumps from a finding to its classification's row.
        .panelKlasyfikacji = OpisTypuSprawozdania::PanelKlasyfikacji::ZeSkokiem,
        .slownikiKlasyfikacji = true,
        .czlonyArchiwum = {{.tabela = QStringLiteral("JBD2"), .kod = QStringLiteral("D"), .plik = QStringLiteral("D"), .miejsce = 1,
                            .kolumny = {"DZIAL", "ROZDZIAL", "STATUS", "PAR", "R1", "R2", "R3", "R4", "R9", "R10", "R5", "R6",
                                        "R7", "R8", "R11", "R11Z", "R11R"}}},
        .wczytywanie = {.poprawki = Wczytywanie::ParagrafyIDawneKwoty(dawneD),
                        .dawnaStruktura = {.kolumny = {QStringLiteral("R11Z"), QStringLiteral("R11R")}, .od = struktura2010},
                        .polaPoprawek = Wczytywanie::PolaParagrafowIKwot(dawneD),
                        .klasyfikacja = klasyfikacja},
        .etapArchiwum = OpisTypuSprawozdania::EtapArchiwum::Sprawozdania,
        .kolejnoscArchiwum = 1,
        .zrodlaBufora = {{QStringLiteral("D2"), QStringLiteral("JBD2")}},
        .archiwum = OpisTypuSprawozdania::Archiwum::Sprawozdan,
        .opisKontroli = QStringLiteral("  Sprawozdanie: o dochodach JB "),
        // The package carries the rows without their sums.
        .paczka = {.element = QStringLiteral("Rb-27s"), .tabele = {QStringLiteral("JBD2")}},
        // The import copies the rows and rebuilds their chapter sums.
        .tabeleKopii = {{QStringLiteral("JBD2")}},
        .przeliczaSumyRozdzialow = true,
        .kwotyRozdzialow = TdtmSprawJB_DW::Kwoty(QStringLiteral("D")),
        .czastkowy = true,
        .odczytPaczki = {.staryUklad = true,
                         .sekcje = {{.element = QStringLiteral("Pozycje"), .tabela = QStringLiteral("JBD2"),
                                     .kolumny = kolumnyD}},
                         .informacje = OpisTypuSprawozdania::OdczytPaczki::Informacje::Brak},
        .sumaGrupowa = sumy(1, "RB27s - Dochody", "JBD2",
                            {"R1", "R2", "R3", "R4", "R9", "R10", "R5", "R6", "R7", "R8", "R11Z", "R11R"}),
        .przycisk = QStringLiteral("BtnInpD"),
        .przeliczanieBledow = {{.pole = QStringLiteral("chbDochody"), .napis = QStringLiteral("dochody"), .kolejnosc = 1}},
        .kolejnoscKonsolidacji = 1,
        .numerZnacznika = 1,
        .nazwaPolaBledu = [](const QString &pole) { return PodpisPolaBledu(pole, podpisyKolumnD()); },
    });
    // The same three columns serve as amounts an older archive may lack and as those asked about
    // in the structure check; for "D" the two lists differ by R11.
    const QStringList nowszeW{QStringLiteral("R12U"), QStringLiteral("R12B"), QStringLiteral("R14")};
    // Built like the entry for "D", with KOD_GRPAR added to the archive and package columns and a
    // report date field named for the package section. R12 is in the archive columns but not in
    // the package or the group sums.
    TypySprawozdan::Zadeklaruj({
        .kod = QStringLiteral("W"),
        .rodzina = QStringLiteral("DW"),
        .tabelaGlowna = QStringLiteral("MemW2"),
        .tabeleWierszy = {QStringLiteral("JBW2"), QStringLiteral("JBW2SUM")},
        .kodyWierszy = {{.kod = QStringLiteral("W"), .tabela = QStringLiteral("JBW2")},
                        {.kod = QStringLiteral("WSUM"), .tabela = QStringLiteral("JBW2SUM")}},
        .uklad = uklad,
        .zrodlaWeryfikacji = zrodla,
        .weryfikacjaCalosci = true,
        .symbol = QStringLiteral("Rb-28S"),
        .symbolNaWydruk = QStringLiteral("Rb-28S"),
        .tytul = QStringLiteral("Sprawozdanie o wydatkach budżetowych"),
        .oCzym = QStringLiteral("wydatkach"),
        .szablony = szablony({"jb_frSprW.frf", "jb_frSprW_R.frf", "jb_frSprW_csv.frf", "jb_frSprW_par.frf",
                              "jb_frSprW_epodpis.frf", "jb_czastwy.frf"},
                             {wersja("jb_frSprW_2005.frf", {}, do2006), wersja("jb_frSprW_R_2005.frf", {}, do2006),
                              wersja("jb_frSprW_csv_2005.frf", {}, do2009), wersja("jb_frSprW_par_2005.frf", {}, do2009),
                              wersja("jb_frSprW_2008.frf", QDate(2007, 12, 31), QDate(2009, 12, 31)),
                              wersja("jb_frSprW_R_2008.frf", QDate(2007, 12, 31), QDate(2009, 12, 31)),
                              wersja("jb_frSprW_csv_2009.frf", QDate(2006, 6, 21), QDate(2009, 12, 31)),
                              wersja("jb_frSprW_par_2009.frf", QDate(2006, 6, 21), QDate(2009, 12, 31)),
                              wersja("jb_frSprW_2010.frf", QDate(2010, 1, 1), QDate(2018, 12, 31)),
                              wersja("jb_frSprW_R_2010.frf", QDate(2010, 1, 1), {}),
                              wersja("jb_frSprW_2019.frf", QDate(2019, 1, 1), {}),
                              wersja("jb_frSprW_2019_epodpis.frf", QDate(2019, 1, 1), {})}),
        .arkusz = QStringLiteral("Wydatki"),
        .otwieracz = QStringLiteral("InpW2JB.OtworzSprawozdanie"),
        // The error list jumps from a finding to its classification's row.
        .panelKlasyfikacji = OpisTypuSprawozdania::PanelKlasyfikacji::ZeSkokiem,
        .slownikiKlasyfikacji = true,
        .czlonyArchiwum = {{.tabela = QStringLiteral("JBW2"), .kod = QStringLiteral("W"), .plik = QStringLiteral("W"), .miejsce = 2,
                            .kolumny = {"DZIAL", "ROZDZIAL", "STATUS", "PAR", "R1", "R10", "R4", "R11", "R12", "R9", "R12U",
                                        "R12B", "R14", "KOD_GRPAR"}}},
        .wczytywanie = {.poprawki = Wczytywanie::ParagrafyIDawneKwoty(nowszeW),
                        .dawnaStruktura = {.kolumny = nowszeW, .od = struktura2010},
                        .polaPoprawek = Wczytywanie::PolaParagrafowIKwot(nowszeW),
                        .klasyfikacja = klasyfikacja},
        .etapArchiwum = OpisTypuSprawozdania::EtapArchiwum::Sprawozdania,
        .kolejnoscArchiwum = 2,
        .zrodlaBufora = {{QStringLiteral("W2"), QStringLiteral("JBW2")}},
        .archiwum = OpisTypuSprawozdania::Archiwum::Sprawozdan,
        .opisKontroli = QStringLiteral("  Sprawozdanie: o wydatkach JB "),
        .paczka = {.element = QStringLiteral("Rb-28s"), .tabele = {QStringLiteral("JBW2")}},
        .tabeleKopii = {{QStringLiteral("JBW2")}},
        .przeliczaSumyRozdzialow = true,
        .kwotyRozdzialow = TdtmSprawJB_DW::Kwoty(QStringLiteral("W")),
        .czastkowy = true,
        .odczytPaczki = {.staryUklad = true,
                         .sekcje = {{.element = QStringLiteral("Pozycje"), .tabela = QStringLiteral("JBW2"),
                                     .kolumny = kolumnyW, .dataSprawozdania = QStringLiteral("DAT_SKW")}},
                         .informacje = OpisTypuSprawozdania::OdczytPaczki::Informacje::Brak},
        .sumaGrupowa = sumy(2, "RB28 - Wydatki", "JBW2", {"R1", "R10", "R4", "R11", "R12U", "R12B", "R14", "R9"}),
        .przycisk = QStringLiteral("BtnInpW"),
        .przeliczanieBledow = {{.pole = QStringLiteral("chbWydatki"), .napis = QStringLiteral("wydatki"), .kolejnosc = 2}},
        .kolejnoscKonsolidacji = 2,
        .numerZnacznika = 2,
        .nazwaPolaBledu = [](const QString &pole) { return PodpisPolaBledu(pole, podpisyKolumnW()); },
    });
    // The surplus/deficit report: its rows, symbols and rules are kept beside
    // the budget execution reports; the program has no form of it.
    TypySprawozdan::Zadeklaruj({
        .kod = QStringLiteral("F"),
        .tabelaGlowna = QStringLiteral("MemF2"),
        .tabeleWierszy = {QStringLiteral("JBF2")},
        .zrodloWierszy = QStringLiteral("F2"),
        .symbol = QStringLiteral("Rb-NDS"),
        .symbolNaWydruk = QStringLiteral("Rb-NDS"),
        .tytul = QStringLiteral("Sprawozdanie o nadwyżce/deficycie"),
        // Its form of 2008 serves the last quarter of 2007 already.
        .poczatekFormularzy2008 = QDate(2007, 12, 31),
        // Archives carry its member without rows.
        .czlonyArchiwum = {{.kod = QStringLiteral("F"), .plik = QStringLiteral("F"), .miejsce = 3}},
        // Checked for doubled rows when it is imported alone.
        .podwojneWiersze = OpisTypuSprawozdania::PodwojneWiersze::Osobno,
        .archiwum = OpisTypuSprawozdania::Archiwum::Sprawozdan,
        .opisKontroli = QStringLiteral("  Sprawozdanie: o nadyżce/deficycie JB "),
        .paczka = {.element = QStringLiteral("Rb-NDS"), .tabele = {QStringLiteral("JBF2")}},
        // The import copies the supplement too.
        .tabeleKopii = {{QStringLiteral("JBF2")}, {QStringLiteral("JBF2UZUPELNIENIE")}},
        .odczytPaczki = {.wiersze = OpisTypuSprawozdania::OdczytPaczki::Wiersze::WierszNadwyzki, .staryUklad = true},
        .numerZnacznika = 3,
    });
}
