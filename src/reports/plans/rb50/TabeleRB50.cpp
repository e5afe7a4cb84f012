#include "reports/plans/rb50/TabeleRB50.h"

#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"

#include <QMap>
#include <cmath>
#include <tuple>

namespace {

using FT = db::FieldType;

QVector<db::FieldDef> polaWierszy()
{
    return {{QStringLiteral("UWAGI"), FT::Memo},         {QStringLiteral("CZESC"), FT::String, 5},
            {QStringLiteral("SYMBOL"), FT::String, 1},   {QStringLiteral("KODN"), FT::String, 1},
            {QStringLiteral("KOD"), FT::String, 1},      {QStringLiteral("DZIAL"), FT::String, 3},
            {QStringLiteral("ROZDZIAL"), FT::String, 5}, {QStringLiteral("STATUS"), FT::String, 1},
            {QStringLiteral("PAR"), FT::String, 7},      {QStringLiteral("KW1"), FT::Float},
            {QStringLiteral("KW2"), FT::Float},          {QStringLiteral("PAR4"), FT::String, 1},
            {QStringLiteral("JESTU"), FT::String, 1}};
}

QString tekst(const db::DataSet &d, const QString &pole)
{
    const db::Field *f = d.findField(pole);
    return !f || f->isNull() ? QString() : f->asString().trimmed();
}

// One row of a table as read in a walk.
struct Wiersz {
    QString SYMBOL, KODN, KOD, DZIAL, ROZDZIAL, PAR, PAR4, UWAGI;
    double KW1 = 0, KW2 = 0;
};

Wiersz czytaj(const db::DataSet &d, int w)
{
    const auto pole = [&d, w](const char *nazwa) {
        const db::Field *f = d.findField(QLatin1String(nazwa));
        return f ? d.rowValue(w, f->index()) : QVariant();
    };
    Wiersz r;
    r.SYMBOL = pole("SYMBOL").toString().trimmed();
    r.KODN = pole("KODN").toString().trimmed();
    r.KOD = pole("KOD").toString();
    r.DZIAL = pole("DZIAL").toString().trimmed();
    r.ROZDZIAL = pole("ROZDZIAL").toString().trimmed();
    r.PAR = pole("PAR").toString().trimmed();
    r.PAR4 = pole("PAR4").toString().trimmed();
    r.UWAGI = pole("UWAGI").toString();
    r.KW1 = pole("KW1").toDouble();
    r.KW2 = pole("KW2").toDouble();
    return r;
}

// Every row of the table in the primary order, the filter and the order the
// user sees restored afterwards, with the cursor where it stood.
QVector<Wiersz> wszystkie(db::MemTable &t, const QString &indeks)
{
    if (t.isEditing())
        t.post();
    const bool filtr = t.filtered();
    const QString kolejnosc = t.indexName();
    const db::Bookmark b = t.isEmpty() ? db::Bookmark{} : t.getBookmark();
    t.disableControls();
    QVector<Wiersz> wynik;
    struct Przywroc {
        db::MemTable &t;
        bool filtr;
        QString kolejnosc;
        db::Bookmark b;
        ~Przywroc()
        {
            try {
                t.setIndexName(kolejnosc);
                t.setFiltered(filtr);
                if (!b.isNull() && t.bookmarkValid(b))
                    t.gotoBookmark(b);
            } catch (...) {
            }
            t.enableControls();
        }
    } przywroc{t, filtr, kolejnosc, b};
    t.setFiltered(false);
    t.setIndexName(indeks);
    wynik.reserve(t.recordCount());
    for (int w = 0; w < t.recordCount(); ++w)
        wynik.append(czytaj(t, w));
    return wynik;
}

void ustaw(db::DataSet &d, const char *pole, const QVariant &v)
{
    if (db::Field *f = d.findField(QLatin1String(pole)))
        f->setValue(v);
}

} // namespace

qint64 WartoscKodu(const QString &kod)
{
    bool ok = false;
    const qint64 v = kod.trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

qint64 GroszeKwoty(double kwota)
{
    return std::llround(kwota * 100.0);
}

struct TabeleRB50::Rozdzial {
    QString SYMBOL, KODN, DZIAL, ROZDZIAL;
    qint64 kontrolna = 0;
    qint64 kw1 = 0, kw2 = 0;
};

TabeleRB50::TabeleRB50(bool od2004, QObject *wlasciciel) : QObject(wlasciciel), m_od2004(od2004)
{
    InpRB50 = new db::MemTable(this);
    InpRB50->setObjectName(QStringLiteral("InpRB50"));
    InpRB50->addFieldDefs(polaWierszy());
    InpRB50->addIndex({.name = QStringLiteral("PrimIndex"),
                       .fields = {QStringLiteral("SYMBOL"), QStringLiteral("KODN"), QStringLiteral("DZIAL"),
                                  QStringLiteral("ROZDZIAL"), QStringLiteral("PAR"), QStringLiteral("PAR4")},
                       .primary = true,
                       .unique = true});
    InpRB50->addIndex({.name = QStringLiteral("ParIndex"),
                       .fields = {QStringLiteral("SYMBOL"), QStringLiteral("KODN"), QStringLiteral("PAR"),
                                  QStringLiteral("PAR4"), QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL")},
                       .unique = true});
    InpRB50->createTable();
    InpRB50->setIndexName(QStringLiteral("PrimIndex"));
    for (const char *kwota : {"KW1", "KW2"}) {
        db::Field &f = InpRB50->fieldByName(QLatin1String(kwota));
        f.setMinValue(-100000000000.0);
        f.setMaxValue(100000000000.0);
    }
    // A row is shown on its own tab only.
    InpRB50->setOnFilterRecord([this](db::DataSet &d, bool &przyjmij) {
        przyjmij = tekst(d, QStringLiteral("SYMBOL")) == m_symbol && tekst(d, QStringLiteral("KODN")) == m_kodn;
    });
    InpRB50->setFiltered(true);

    InpRB50SUM = new db::MemTable(this);
    InpRB50SUM->setObjectName(QStringLiteral("InpRB50SUM"));
    QVector<db::FieldDef> sumy = polaWierszy();
    // The computed control number is shown whole, whatever the stored PAR holds.
    sumy.append({QStringLiteral("APAR"), FT::String, 12});
    sumy.append({QStringLiteral("AKW1"), FT::Float});
    sumy.append({QStringLiteral("AKW2"), FT::Float});
    InpRB50SUM->addFieldDefs(sumy);
    InpRB50SUM->addIndex({.name = QStringLiteral("SumIndex"),
                          .fields = {QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"), QStringLiteral("SYMBOL"),
                                     QStringLiteral("KODN")},
                          .primary = true,
                          .unique = true});
    InpRB50SUM->createTable();
    InpRB50SUM->setIndexName(QStringLiteral("SumIndex"));
    DSInpRB50 = new db::DataSource(this, InpRB50);
    DSInpRB50->setObjectName(QStringLiteral("DSInpRB50"));
    DSInpRB50SUM = new db::DataSource(this, InpRB50SUM);
    DSInpRB50SUM->setObjectName(QStringLiteral("DSInpRB50SUM"));
}

TabeleRB50::~TabeleRB50() = default;

void TabeleRB50::UstawZakladke(const QString &SYMBOL, const QString &KODN)
{
    if (SYMBOL == m_symbol && KODN == m_kodn)
        return;
    if (InpRB50->isEditing())
        InpRB50->post();
    m_symbol = SYMBOL;
    m_kodn = KODN;
    // The filter is applied again with the new tab.
    InpRB50->setFiltered(false);
    InpRB50->setFiltered(true);
    InpRB50->first();
}

void TabeleRB50::Wczytaj(db::DataSet &MemRB50)
{
    InpRB50->disableControls();
    InpRB50SUM->disableControls();
    struct Wznow {
        db::MemTable *a, *b;
        ~Wznow()
        {
            a->enableControls();
            b->enableControls();
        }
    } wznow{InpRB50, InpRB50SUM};
    InpRB50->emptyTable();
    InpRB50SUM->emptyTable();
    if (!MemRB50.active())
        return;
    std::vector<QVector<QVariant>> wiersze, sumy;
    const db::Bookmark b = MemRB50.isEmpty() ? db::Bookmark{} : MemRB50.getBookmark();
    for (int w = 0; w < MemRB50.recordCount(); ++w) {
        const auto pole = [&MemRB50, w](const char *nazwa) {
            const db::Field *f = MemRB50.findField(QLatin1String(nazwa));
            return f ? MemRB50.rowValue(w, f->index()) : QVariant();
        };
        const QString status = pole("STATUS").toString().trimmed();
        if (status.isEmpty())
            continue;
        const bool suma = status != QLatin1String("0");
        const QString symbol = pole("SYMBOL").toString().trimmed();
        QString par4 = pole("PAR4").toString().trimmed();
        if (!suma && !m_od2004 && symbol == QLatin1String("D"))
            par4 = QStringLiteral("0");
        const QString uwagi = pole("UWAGI").toString();
        // In the order of the fields above (UWAGI ... JESTU).
        QVector<QVariant> r{uwagi.isEmpty() ? QVariant() : QVariant(uwagi),
                            pole("CZESC"),
                            symbol,
                            pole("KODN").toString().trimmed(),
                            pole("KOD"),
                            pole("DZIAL").toString().trimmed(),
                            pole("ROZDZIAL").toString().trimmed(),
                            suma ? QStringLiteral("1") : QStringLiteral("0"),
                            pole("PAR").toString().trimmed(),
                            pole("KW1").isNull() ? QVariant(0.0) : pole("KW1"),
                            pole("KW2").isNull() ? QVariant(0.0) : pole("KW2"),
                            suma ? QString() : par4,
                            uwagi.trimmed().isEmpty() ? QString() : QStringLiteral("U")};
        (suma ? sumy : wiersze).push_back(std::move(r));
    }
    if (!b.isNull() && MemRB50.bookmarkValid(b))
        MemRB50.gotoBookmark(b);
    InpRB50->appendRows(std::move(wiersze));
    InpRB50SUM->appendRows(std::move(sumy));
    InpRB50->first();
}

void TabeleRB50::Zapisz(db::MemTable &MemRB50)
{
    const QVector<Wiersz> wiersze = wszystkie(*InpRB50, QStringLiteral("PrimIndex"));
    // The chapters' sum rows by their key.
    QMap<std::tuple<QString, QString, QString, QString>, Wiersz> sumy;
    for (const Wiersz &s : wszystkie(*InpRB50SUM, QStringLiteral("SumIndex")))
        sumy.insert({s.SYMBOL, s.KODN, s.DZIAL, s.ROZDZIAL}, s);

    if (MemRB50.isEditing())
        MemRB50.post();
    MemRB50.disableControls();
    struct Wznow {
        db::MemTable &m;
        ~Wznow() { m.enableControls(); }
    } wznow{MemRB50};
    MemRB50.emptyTable();
    const auto dopisz = [&MemRB50](const Wiersz &w, bool suma, const QString &PAR4) {
        MemRB50.append();
        ustaw(MemRB50, "STATUS", suma ? QStringLiteral("1") : QStringLiteral("0"));
        ustaw(MemRB50, "KODN", w.KODN);
        ustaw(MemRB50, "KOD", w.KOD);
        ustaw(MemRB50, "SYMBOL", w.SYMBOL);
        ustaw(MemRB50, "DZIAL", w.DZIAL);
        ustaw(MemRB50, "ROZDZIAL", w.ROZDZIAL);
        ustaw(MemRB50, "PAR", w.PAR);
        ustaw(MemRB50, "PAR4", PAR4);
        ustaw(MemRB50, "KW1", w.KW1);
        ustaw(MemRB50, "KW2", w.KW2);
        ustaw(MemRB50, "UWAGI", w.UWAGI.isEmpty() ? QVariant() : QVariant(w.UWAGI));
        ustaw(MemRB50, "JESTU", w.UWAGI.trimmed().isEmpty() ? QString() : QStringLiteral("U"));
        MemRB50.post();
    };
    std::tuple<QString, QString, QString, QString> poprzedni;
    bool pierwszy = true;
    for (const Wiersz &w : wiersze) {
        const auto klucz = std::make_tuple(w.SYMBOL, w.KODN, w.DZIAL, w.ROZDZIAL);
        if (pierwszy || klucz != poprzedni) {
            if (auto s = sumy.constFind(klucz); s != sumy.constEnd())
                dopisz(*s, true, QString());
            poprzedni = klucz;
            pierwszy = false;
        }
        // The "0" shown in PAR4 of an early revenue row is not stored.
        dopisz(w, false, !m_od2004 && w.SYMBOL == QLatin1String("D") ? QString() : w.PAR4);
    }
    MemRB50.first();
}

void TabeleRB50::zapiszSume(const Rozdzial &r, bool wymus, bool automatyczne)
{
    db::MemTable &s = *InpRB50SUM;
    if (s.locate(QStringLiteral("DZIAL;ROZDZIAL;SYMBOL;KODN"), QVariantList{r.DZIAL, r.ROZDZIAL, r.SYMBOL, r.KODN})) {
        s.edit();
    } else {
        s.append();
        ustaw(s, "DZIAL", r.DZIAL);
        ustaw(s, "ROZDZIAL", r.ROZDZIAL);
        ustaw(s, "PAR", QStringLiteral("0"));
        ustaw(s, "KW1", 0.0);
        ustaw(s, "KW2", 0.0);
        ustaw(s, "SYMBOL", r.SYMBOL);
        ustaw(s, "KODN", r.KODN);
        ustaw(s, "PAR4", QString());
        ustaw(s, "STATUS", QStringLiteral("1"));
    }
    const QString kontrolna = QString::number(r.kontrolna);
    ustaw(s, "APAR", kontrolna);
    ustaw(s, "AKW1", KwotaZGroszy(r.kw1));
    ustaw(s, "AKW2", KwotaZGroszy(r.kw2));
    if (wymus || automatyczne) {
        ustaw(s, "PAR", kontrolna);
        ustaw(s, "KW1", KwotaZGroszy(r.kw1));
        ustaw(s, "KW2", KwotaZGroszy(r.kw2));
        ustaw(s, "PAR4", QString());
    }
    s.post();
}

void TabeleRB50::PrzeliczSumy(bool wymus, bool automatyczne)
{
    if (m_liczy || !InpRB50->active() || !InpRB50SUM->active())
        return;
    m_liczy = true;
    struct Straz {
        bool &b;
        ~Straz() { b = false; }
    } straz{m_liczy};
    const QVector<Wiersz> wiersze = wszystkie(*InpRB50, QStringLiteral("PrimIndex"));
    QVector<Rozdzial> rozdzialy;
    for (const Wiersz &w : wiersze) {
        if (rozdzialy.isEmpty() || rozdzialy.last().SYMBOL != w.SYMBOL || rozdzialy.last().KODN != w.KODN
            || rozdzialy.last().DZIAL != w.DZIAL || rozdzialy.last().ROZDZIAL != w.ROZDZIAL)
            rozdzialy.append({w.SYMBOL, w.KODN, w.DZIAL, w.ROZDZIAL, WartoscKodu(w.DZIAL) + WartoscKodu(w.ROZDZIAL)});
        Rozdzial &r = rozdzialy.last();
        LiczbaKontrolnaRB50 l{QString(), QString()};
        l.Dodaj(w.PAR, w.PAR4, ZCzwartaCyfra(w.SYMBOL));
        r.kontrolna += l.Wartosc();
        r.kw1 += GroszeKwoty(w.KW1);
        r.kw2 += GroszeKwoty(w.KW2);
    }
    const db::Bookmark b = InpRB50SUM->isEmpty() ? db::Bookmark{} : InpRB50SUM->getBookmark();
    InpRB50SUM->disableControls();
    struct Wznow {
        db::MemTable *s;
        db::Bookmark b;
        ~Wznow()
        {
            if (!b.isNull() && s->bookmarkValid(b))
                s->gotoBookmark(b);
            s->enableControls();
        }
    } wznow{InpRB50SUM, b};
    for (const Rozdzial &r : std::as_const(rozdzialy))
        zapiszSume(r, wymus, automatyczne);
}

void TabeleRB50::PrzeliczRozdzial(const QString &DZIAL, const QString &ROZDZIAL, bool automatyczne)
{
    if (m_liczy || !InpRB50->active() || !InpRB50SUM->active() || DZIAL.isEmpty() || ROZDZIAL.isEmpty())
        return;
    m_liczy = true;
    struct Straz {
        bool &b;
        ~Straz() { b = false; }
    } straz{m_liczy};
    Rozdzial r{m_symbol, m_kodn, DZIAL, ROZDZIAL, WartoscKodu(DZIAL) + WartoscKodu(ROZDZIAL)};
    for (const Wiersz &w : wszystkie(*InpRB50, QStringLiteral("PrimIndex"))) {
        if (w.SYMBOL != m_symbol || w.KODN != m_kodn || w.DZIAL != DZIAL || w.ROZDZIAL != ROZDZIAL)
            continue;
        LiczbaKontrolnaRB50 l{QString(), QString()};
        l.Dodaj(w.PAR, w.PAR4, ZCzwartaCyfra(w.SYMBOL));
        r.kontrolna += l.Wartosc();
        r.kw1 += GroszeKwoty(w.KW1);
        r.kw2 += GroszeKwoty(w.KW2);
    }
    zapiszSume(r, false, automatyczne);
}

bool TabeleRB50::DoSumy(const QString &SYMBOL, const QString &KODN, const QString &DZIAL, const QString &ROZDZIAL)
{
    return InpRB50SUM->active()
        && InpRB50SUM->locate(QStringLiteral("DZIAL;ROZDZIAL;SYMBOL;KODN"), QVariantList{DZIAL, ROZDZIAL, SYMBOL, KODN});
}

void TabeleRB50::KopiujWyliczone()
{
    db::MemTable &s = *InpRB50SUM;
    if (!s.active() || s.isEmpty())
        return;
    if (!s.isEditing())
        s.edit();
    ustaw(s, "PAR", tekst(s, QStringLiteral("APAR")));
    ustaw(s, "KW1", s.fieldByName(QStringLiteral("AKW1")).asFloat());
    ustaw(s, "KW2", s.fieldByName(QStringLiteral("AKW2")).asFloat());
    s.post();
}
