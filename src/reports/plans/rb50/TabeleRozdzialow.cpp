/*
 * Keeps the data rows and chapter sums of a report in two in-memory tables and moves them from and
 * to the report module's table. Loading splits the source records by STATUS; recalculation groups
 * the data rows by chapter key and writes control numbers and amounts into the sum table; saving
 * merges both again. Rows are read through Przejdz, which lifts the filter, imposes an index and
 * then restores the view. A subclass passes the fields and key to the constructor and must call
 * UtworzWiersze before the rows are used.
 */
#include "reports/plans/rb50/TabeleRozdzialow.h"

#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"

#include <QScopedValueRollback>
#include <cmath>

using namespace WierszeRozdzialow;

qint64 WartoscKodu(const QString &kod)
{
    bool ok = false;
    // Leading zeros drop out: "010" counts 10.
    const qint64 v = kod.trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

qint64 GroszeKwoty(double kwota)
{
    // Rounding matters because amounts are binary fractions: 0.29 * 100 is slightly below 29 and
    // would be cut to 28.
    return std::llround(kwota * 100.0);
}

namespace WierszeRozdzialow {

QString Tekst(const db::DataSet &d, const QString &pole)
{
    const db::Field *f = d.findField(pole);
    return !f || f->isNull() ? QString() : f->asString().trimmed();
}

QVariant Wartosc(const db::DataSet &d, int wiersz, const QString &pole)
{
    const db::Field *f = d.findField(pole);
    return f ? d.rowValue(wiersz, f->index()) : QVariant();
}

void Ustaw(db::DataSet &d, const QString &pole, const QVariant &v)
{
    // A field the table lacks is skipped silently, so a target with fewer fields can still be
    // written.
    if (db::Field *f = d.findField(pole))
        f->setValue(v);
}

WstrzymaneKontrolki::WstrzymaneKontrolki(std::initializer_list<db::MemTable *> tabele) : m_tabele(tabele)
{
    for (db::MemTable *t : m_tabele)
        t->disableControls();
}

WstrzymaneKontrolki::~WstrzymaneKontrolki()
{
    for (db::MemTable *t : m_tabele)
        t->enableControls();
}

// An empty table gives a null bookmark, and the destructor then leaves the cursor alone; it does
// the same when the marked row is gone.
ZachowanaPozycja::ZachowanaPozycja(db::MemTable &t) : m_t(t), m_b(t.isEmpty() ? db::Bookmark{} : t.getBookmark())
{
    m_t.disableControls();
}

ZachowanaPozycja::~ZachowanaPozycja()
{
    if (!m_b.isNull() && m_t.bookmarkValid(m_b))
        m_t.gotoBookmark(m_b);
    m_t.enableControls();
}

Zapisywalne::Zapisywalne(const std::vector<db::MemTable *> &tabele)
{
    for (db::MemTable *t : tabele) {
        // Each table's own flag is remembered, so a table that was writable before stays writable
        // afterwards.
        m_tabele.emplace_back(t, t->readOnly());
        t->setReadOnly(false);
    }
}

Zapisywalne::~Zapisywalne()
{
    for (const auto &[t, tylkoOdczyt] : m_tabele)
        t->setReadOnly(tylkoOdczyt);
}

// Calls back with row numbers in the order of the given index, across all tabs. The callback must
// not add, delete or re-key rows, since the numbers would shift under the loop.
void Przejdz(db::MemTable &t, const QString &indeks, const std::function<void(int wiersz)> &naWierszu)
{
    // An open edit is posted first, so the walk sees its values.
    if (t.isEditing())
        t.post();
    struct Przywroc {
        db::MemTable &t;
        bool filtr;
        QString kolejnosc;
        db::Bookmark b;
        ~Przywroc()
        {
            try {
                // The bookmark comes last, so the row is looked for in the order and filter the
                // user had.
                t.setIndexName(kolejnosc);
                t.setFiltered(filtr);
                if (!b.isNull() && t.bookmarkValid(b))
                    t.gotoBookmark(b);
            } catch (...) {
                // Only the position (or view) shown is lost; the rows are unchanged, and a destructor must not raise.
            }
            t.enableControls();
        }
    } przywroc{t, t.filtered(), t.indexName(), t.isEmpty() ? db::Bookmark{} : t.getBookmark()};
    // The restoring object already exists here, so controls are enabled again even if a later step
    // throws.
    t.disableControls();
    t.setFiltered(false);
    t.setIndexName(indeks);
    for (int w = 0; w < t.recordCount(); ++w)
        naWierszu(w);
}

} // namespace WierszeRozdzialow

// Running totals of one chapter: the amounts are in grosze, at the same positions as in m_kwoty.
struct TabeleRozdzialow::Rozdzial {
    QStringList klucz;
    qint64 kontrolna = 0;
    QVector<qint64> sumy;
};

TabeleRozdzialow::TabeleRozdzialow(bool od2004, const QString &nazwa, const QVector<db::FieldDef> &pola,
                                   const QStringList &klucz, const QStringList &kwoty, QObject *wlasciciel)
    : QObject(wlasciciel), m_od2004(od2004), m_pola(pola), m_klucz(klucz), m_kwoty(kwoty)
{
    Wiersze = new db::MemTable(this);
    Wiersze->setObjectName(nazwa);
    Wiersze->addFieldDefs(pola);

    Sumy = new db::MemTable(this);
    Sumy->setObjectName(nazwa + QStringLiteral("SUM"));
    QVector<db::FieldDef> sumy = pola;
    // The computed control number is shown whole, whatever the stored PAR holds.
    sumy.append({QStringLiteral("APAR"), db::FieldType::String, 12});
    // The computed twin of an amount is named by prefixing "A", KW1 giving AKW1; zapiszSume and
    // KopiujWyliczone build the names the same way.
    for (const QString &k : kwoty)
        sumy.append({QLatin1Char('A') + k, db::FieldType::Float});
    Sumy->addFieldDefs(sumy);
    Sumy->addIndex({.name = QStringLiteral("SumIndex"), .fields = klucz, .primary = true, .unique = true});
    Sumy->createTable();
    Sumy->setIndexName(QStringLiteral("SumIndex"));
    DSWiersze = new db::DataSource(this, Wiersze);
    DSWiersze->setObjectName(QStringLiteral("DS") + nazwa);
    DSSumy = new db::DataSource(this, Sumy);
    DSSumy->setObjectName(QStringLiteral("DS") + nazwa + QStringLiteral("SUM"));
}

TabeleRozdzialow::~TabeleRozdzialow() = default;

void TabeleRozdzialow::UtworzWiersze(const QVector<db::IndexDef> &indeksy)
{
    for (const db::IndexDef &i : indeksy)
        Wiersze->addIndex(i);
    Wiersze->createTable();
    Wiersze->setIndexName(QStringLiteral("PrimIndex"));
}

int TabeleRozdzialow::indeks(const QString &pole) const
{
    for (int i = 0; i < m_pola.size(); ++i)
        if (m_pola[i].name == pole)
            return i;
    return -1;
}

QString TabeleRozdzialow::tekst(const Rekord &r, const QString &pole) const
{
    // An unknown field has index -1, for which value() returns an empty variant, so the result is
    // an empty text.
    return r.value(indeks(pole)).toString().trimmed();
}

QVector<TabeleRozdzialow::Rekord> TabeleRozdzialow::wszystkie(db::MemTable &t, const QString &indeks) const
{
    QVector<Rekord> wynik;
    Przejdz(t, indeks, [&](int w) {
        // Only the declared fields are copied, so the computed columns of the sum table never
        // reach a save.
        Rekord r(m_pola.size());
        for (int i = 0; i < m_pola.size(); ++i)
            r[i] = Wartosc(t, w, m_pola[i].name);
        wynik.append(std::move(r));
    });
    return wynik;
}

QStringList TabeleRozdzialow::kluczRekordu(const Rekord &r) const
{
    QStringList k;
    for (const QString &p : m_klucz)
        k << tekst(r, p);
    return k;
}

void TabeleRozdzialow::Wczytaj(db::DataSet &mem)
{
    WstrzymaneKontrolki wstrzymane{Wiersze, Sumy};
    // Emptied before the source is checked, so an inactive source leaves an empty form rather than
    // the previous version's rows.
    Wiersze->emptyTable();
    Sumy->emptyTable();
    if (!mem.active())
        return;
    // The codes as the form shows them; amounts never null.
    static const QStringList kody{QStringLiteral("SYMBOL"), QStringLiteral("KODN"), QStringLiteral("DZIAL"),
                                  QStringLiteral("ROZDZIAL"), QStringLiteral("PAR"), QStringLiteral("PAR4")};
    std::vector<Rekord> wiersze, sumy;
    for (int w = 0; w < mem.recordCount(); ++w) {
        const QString status = Wartosc(mem, w, QStringLiteral("STATUS")).toString().trimmed();
        if (status.isEmpty())
            continue;
        const bool suma = statusSumy(status);
        Rekord r(m_pola.size());
        for (int i = 0; i < m_pola.size(); ++i) {
            const QString &p = m_pola[i].name;
            const QVariant v = Wartosc(mem, w, p);
            if (m_kwoty.contains(p))
                r[i] = v.isNull() ? QVariant(0.0) : v;
            else if (kody.contains(p))
                r[i] = v.toString().trimmed();
            else
                r[i] = v;
        }
        const QString uwagi = tekst(r, QStringLiteral("UWAGI"));
        // A second pass, because par4Wczytany reads other fields of the record, which must be
        // filled by then. JESTU is derived from the remark here, whatever was stored.
        for (int i = 0; i < m_pola.size(); ++i) {
            const QString &p = m_pola[i].name;
            if (p == QLatin1String("UWAGI") && r[i].toString().isEmpty())
                r[i] = QVariant();
            else if (p == QLatin1String("STATUS"))
                r[i] = suma ? QStringLiteral("1") : QStringLiteral("0");
            else if (p == QLatin1String("PAR4"))
                r[i] = suma ? QString() : par4Wczytany(r);
            else if (p == QLatin1String("JESTU"))
                r[i] = uwagi.isEmpty() ? QString() : QStringLiteral("U");
        }
        (suma ? sumy : wiersze).push_back(std::move(r));
    }
    Wiersze->appendRows(std::move(wiersze));
    Sumy->appendRows(std::move(sumy));
    Wiersze->first();
}

void TabeleRozdzialow::Zapisz(db::MemTable &mem)
{
    // Both tables are read out before the target is emptied, so a failure while reading leaves the
    // target's rows in place.
    const QVector<Rekord> wiersze = wszystkie(*Wiersze, QStringLiteral("PrimIndex"));
    QMap<QStringList, Rekord> sumy;
    for (const Rekord &s : wszystkie(*Sumy, QStringLiteral("SumIndex")))
        sumy.insert(kluczRekordu(s), s);
    if (mem.isEditing())
        mem.post();
    WstrzymaneKontrolki wstrzymane{&mem};
    mem.emptyTable();
    ZapiszRozdzialami(
        wiersze, sumy, [this](const Rekord &w) { return kluczRekordu(w); },
        [this, &mem](const Rekord &w, bool suma) {
            mem.append();
            for (int i = 0; i < m_pola.size(); ++i) {
                const QString &p = m_pola[i].name;
                // The budget part is the plan row's, put in by the report module.
                if (p == QLatin1String("CZESC"))
                    continue;
                // Text fields are trimmed on the way out, except KOD, which goes back as it is
                // held.
                QVariant v = w.value(i);
                if (p == QLatin1String("STATUS"))
                    v = suma ? QStringLiteral("1") : QStringLiteral("0");
                else if (p == QLatin1String("PAR4"))
                    v = suma ? QString() : par4Zapisany(w);
                else if (p == QLatin1String("UWAGI"))
                    v = v.toString().isEmpty() ? QVariant() : v;
                else if (p == QLatin1String("JESTU"))
                    v = tekst(w, QStringLiteral("UWAGI")).isEmpty() ? QString() : QStringLiteral("U");
                else if (m_pola[i].type == db::FieldType::String && p != QLatin1String("KOD"))
                    v = v.toString().trimmed();
                else if (m_kwoty.contains(p))
                    v = v.toDouble();
                Ustaw(mem, p, v);
            }
            mem.post();
        });
    mem.first();
}

void TabeleRozdzialow::dodaj(Rozdzial &r, const Rekord &w) const
{
    // Each amount is converted to grosze before it is added, so 0.10 and 0.20 make exactly 30 and
    // no binary error builds up.
    r.kontrolna += kontrolnaWiersza(w);
    for (int i = 0; i < m_kwoty.size(); ++i)
        r.sumy[i] += GroszeKwoty(w.value(indeks(m_kwoty[i])).toDouble());
}

void TabeleRozdzialow::zapiszSume(const Rozdzial &r, bool przepisz)
{
    db::MemTable &s = *Sumy;
    if (s.locate(m_klucz.join(QLatin1Char(';')), QVariantList(r.klucz.cbegin(), r.klucz.cend()))) {
        s.edit();
    } else {
        s.append();
        // A new sum row starts with zeros as its stored values. In manual mode they stay zero
        // beside the computed ones until the user types or copies them.
        for (int i = 0; i < m_klucz.size(); ++i)
            Ustaw(s, m_klucz[i], r.klucz[i]);
        Ustaw(s, QStringLiteral("PAR"), QStringLiteral("0"));
        for (const QString &k : m_kwoty)
            Ustaw(s, k, 0.0);
        Ustaw(s, QStringLiteral("PAR4"), QString());
        Ustaw(s, QStringLiteral("STATUS"), QStringLiteral("1"));
    }
    const QString kontrolna = QString::number(r.kontrolna);
    Ustaw(s, QStringLiteral("APAR"), kontrolna);
    for (int i = 0; i < m_kwoty.size(); ++i)
        Ustaw(s, QLatin1Char('A') + m_kwoty[i], KwotaZGroszy(r.sumy.value(i)));
    // Without this flag only the computed columns change and the values typed by the user are
    // kept.
    if (przepisz) {
        Ustaw(s, QStringLiteral("PAR"), kontrolna);
        Ustaw(s, QStringLiteral("PAR4"), QString());
        for (int i = 0; i < m_kwoty.size(); ++i)
            Ustaw(s, m_kwoty[i], KwotaZGroszy(r.sumy.value(i)));
    }
    s.post();
}

void TabeleRozdzialow::PrzeliczSumy(bool wymus, bool automatyczne)
{
    // m_liczy stops a recalculation started from within another one. With no data rows nothing is
    // done unless m_przeliczajPuste is set.
    if (m_liczy || !Wiersze->active() || !Sumy->active() || (!m_przeliczajPuste && Wiersze->isEmpty()))
        return;
    const QScopedValueRollback<bool> liczenie(m_liczy, true);
    QVector<Rozdzial> rozdzialy;
    const int dzial = m_klucz.indexOf(QStringLiteral("DZIAL")), rozdzial = m_klucz.indexOf(QStringLiteral("ROZDZIAL"));
    for (const Rekord &w : wszystkie(*Wiersze, QStringLiteral("PrimIndex"))) {
        const QStringList k = kluczRekordu(w);
        // A new group starts when the key changes, which works only because the index keeps a
        // chapter's rows adjacent. Section 750, chapter 75011 start at 75761; rows 401/0 and 411/0
        // add 4010 and 4110, giving 83881.
        if (rozdzialy.isEmpty() || rozdzialy.last().klucz != k)
            rozdzialy.append({k, WartoscKodu(k.value(dzial)) + WartoscKodu(k.value(rozdzial)), QVector<qint64>(m_kwoty.size(), 0)});
        dodaj(rozdzialy.last(), w);
    }
    ZachowanaPozycja pozycja(*Sumy);
    // Only chapters that have data rows are visited; the sum row of a chapter that lost its last
    // row keeps its old values.
    for (const Rozdzial &r : std::as_const(rozdzialy))
        zapiszSume(r, wymus || automatyczne);
}

void TabeleRozdzialow::PrzeliczRozdzialu(const QStringList &klucz, bool automatyczne)
{
    const QString DZIAL = klucz.value(m_klucz.indexOf(QStringLiteral("DZIAL")));
    const QString ROZDZIAL = klucz.value(m_klucz.indexOf(QStringLiteral("ROZDZIAL")));
    // A row whose section or chapter is still blank belongs to no chapter yet, so no sum row is
    // made for it.
    if (m_liczy || !Wiersze->active() || !Sumy->active() || DZIAL.isEmpty() || ROZDZIAL.isEmpty())
        return;
    const QScopedValueRollback<bool> liczenie(m_liczy, true);
    Rozdzial r{klucz, WartoscKodu(DZIAL) + WartoscKodu(ROZDZIAL), QVector<qint64>(m_kwoty.size(), 0)};
    for (const Rekord &w : wszystkie(*Wiersze, QStringLiteral("PrimIndex")))
        if (kluczRekordu(w) == klucz)
            dodaj(r, w);
    // Written even when no row matched: the amounts become 0 and the control number is just
    // section plus chapter. Unlike PrzeliczSumy, this does not put the cursor of the sum table
    // back.
    zapiszSume(r, automatyczne);
}

bool TabeleRozdzialow::DoSumyRozdzialu(const QStringList &klucz)
{
    // On success the cursor stays on the found row, which is the row KopiujWyliczone then works
    // on.
    return Sumy->active() && Sumy->locate(m_klucz.join(QLatin1Char(';')), QVariantList(klucz.cbegin(), klucz.cend()));
}

void TabeleRozdzialow::KopiujWyliczone()
{
    db::MemTable &s = *Sumy;
    if (!s.active() || s.isEmpty())
        return;
    // An edit already open is continued, so the computed values replace what was typed in PAR and
    // the amounts before the post.
    if (!s.isEditing())
        s.edit();
    Ustaw(s, QStringLiteral("PAR"), Tekst(s, QStringLiteral("APAR")));
    for (const QString &k : m_kwoty)
        Ustaw(s, k, s.fieldByName(QLatin1Char('A') + k).asFloat());
    s.post();
}
