#include "reports/plans/rbzz/TabeleRBZZ.h"

#include "reports/plans/rb50/TabeleRB50.h"
#include "reports/plans/rbzz/SzablonyRBZZ.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"

#include <QMap>

namespace {

using FT = db::FieldType;

QVector<db::FieldDef> polaWierszy()
{
    QVector<db::FieldDef> p{{QStringLiteral("UWAGI"), FT::Memo},         {QStringLiteral("CZESC"), FT::String, 5},
                            {QStringLiteral("DZIAL"), FT::String, 3},    {QStringLiteral("ROZDZIAL"), FT::String, 5},
                            {QStringLiteral("STATUS"), FT::String, 1},   {QStringLiteral("PAR"), FT::String, 7},
                            {QStringLiteral("PAR4"), FT::String, 1}};
    for (const QString &k : TabeleRBZZ::Kwoty())
        p.append({k, FT::Float});
    p.append({QStringLiteral("JESTU"), FT::String, 1});
    return p;
}

QString tekst(const db::DataSet &d, const QString &pole)
{
    const db::Field *f = d.findField(pole);
    return !f || f->isNull() ? QString() : f->asString().trimmed();
}

struct Wiersz {
    QString DZIAL, ROZDZIAL, PAR, PAR4, UWAGI;
    QVector<double> kwoty;
};

// Every row in the given order, the user's order and cursor restored.
QVector<Wiersz> wszystkie(db::MemTable &t, const QString &indeks)
{
    if (t.isEditing())
        t.post();
    const QString kolejnosc = t.indexName();
    const db::Bookmark b = t.isEmpty() ? db::Bookmark{} : t.getBookmark();
    t.disableControls();
    struct Przywroc {
        db::MemTable &t;
        QString kolejnosc;
        db::Bookmark b;
        ~Przywroc()
        {
            try {
                t.setIndexName(kolejnosc);
                if (!b.isNull() && t.bookmarkValid(b))
                    t.gotoBookmark(b);
            } catch (...) {
            }
            t.enableControls();
        }
    } przywroc{t, kolejnosc, b};
    t.setIndexName(indeks);
    QVector<Wiersz> wynik;
    const auto pole = [&t](int w, const QString &n) {
        const db::Field *f = t.findField(n);
        return f ? t.rowValue(w, f->index()) : QVariant();
    };
    for (int w = 0; w < t.recordCount(); ++w) {
        Wiersz r{pole(w, QStringLiteral("DZIAL")).toString().trimmed(), pole(w, QStringLiteral("ROZDZIAL")).toString().trimmed(),
                 pole(w, QStringLiteral("PAR")).toString().trimmed(),   pole(w, QStringLiteral("PAR4")).toString().trimmed(),
                 pole(w, QStringLiteral("UWAGI")).toString(),           {}};
        for (const QString &k : TabeleRBZZ::Kwoty())
            r.kwoty << pole(w, k).toDouble();
        wynik.append(r);
    }
    return wynik;
}

void ustaw(db::DataSet &d, const QString &pole, const QVariant &v)
{
    if (db::Field *f = d.findField(pole))
        f->setValue(v);
}

} // namespace

struct TabeleRBZZ::Rozdzial {
    QString DZIAL, ROZDZIAL;
    qint64 kontrolna = 0;
    QVector<qint64> sumy;
};

const QStringList &TabeleRBZZ::Kwoty()
{
    static const QStringList k{QStringLiteral("R1"),  QStringLiteral("R2"),  QStringLiteral("R4"), QStringLiteral("R11"),
                               QStringLiteral("R12"), QStringLiteral("R10"), QStringLiteral("R5"), QStringLiteral("R6")};
    return k;
}

TabeleRBZZ::TabeleRBZZ(bool od2004, QObject *wlasciciel) : QObject(wlasciciel), m_od2004(od2004)
{
    InpRBZZ = new db::MemTable(this);
    InpRBZZ->setObjectName(QStringLiteral("InpRBZZ"));
    InpRBZZ->addFieldDefs(polaWierszy());
    const QStringList prim = od2004 ? QStringList{QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"), QStringLiteral("PAR"),
                                                  QStringLiteral("PAR4"), QStringLiteral("STATUS")}
                                    : QStringList{QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"), QStringLiteral("PAR"),
                                                  QStringLiteral("STATUS")};
    const QStringList par = od2004 ? QStringList{QStringLiteral("PAR"), QStringLiteral("PAR4"), QStringLiteral("DZIAL"),
                                                 QStringLiteral("ROZDZIAL"), QStringLiteral("STATUS")}
                                   : QStringList{QStringLiteral("PAR"), QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"),
                                                 QStringLiteral("STATUS")};
    InpRBZZ->addIndex({.name = QStringLiteral("PrimIndex"), .fields = prim, .primary = true, .unique = true});
    InpRBZZ->addIndex({.name = QStringLiteral("ParIndex"), .fields = par, .unique = true});
    InpRBZZ->createTable();
    InpRBZZ->setIndexName(QStringLiteral("PrimIndex"));
    for (const QString &k : Kwoty()) {
        db::Field &f = InpRBZZ->fieldByName(k);
        f.setMinValue(-1000000000.0);
        f.setMaxValue(1000000000.0);
    }

    InpRBZZSUM = new db::MemTable(this);
    InpRBZZSUM->setObjectName(QStringLiteral("InpRBZZSUM"));
    QVector<db::FieldDef> sumy = polaWierszy();
    sumy.append({QStringLiteral("APAR"), FT::String, 12});
    for (const QString &k : Kwoty())
        sumy.append({QLatin1Char('A') + k, FT::Float});
    InpRBZZSUM->addFieldDefs(sumy);
    InpRBZZSUM->addIndex({.name = QStringLiteral("SumIndex"),
                          .fields = {QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL")},
                          .primary = true,
                          .unique = true});
    InpRBZZSUM->createTable();
    InpRBZZSUM->setIndexName(QStringLiteral("SumIndex"));
    DSInpRBZZ = new db::DataSource(this, InpRBZZ);
    DSInpRBZZ->setObjectName(QStringLiteral("DSInpRBZZ"));
    DSInpRBZZSUM = new db::DataSource(this, InpRBZZSUM);
    DSInpRBZZSUM->setObjectName(QStringLiteral("DSInpRBZZSUM"));
}

TabeleRBZZ::~TabeleRBZZ() = default;

void TabeleRBZZ::Wczytaj(db::DataSet &MemRBZZ)
{
    InpRBZZ->disableControls();
    InpRBZZSUM->disableControls();
    struct Wznow {
        db::MemTable *a, *b;
        ~Wznow()
        {
            a->enableControls();
            b->enableControls();
        }
    } wznow{InpRBZZ, InpRBZZSUM};
    InpRBZZ->emptyTable();
    InpRBZZSUM->emptyTable();
    if (!MemRBZZ.active())
        return;
    std::vector<QVector<QVariant>> wiersze, sumy;
    for (int w = 0; w < MemRBZZ.recordCount(); ++w) {
        const auto pole = [&MemRBZZ, w](const QString &nazwa) {
            const db::Field *f = MemRBZZ.findField(nazwa);
            return f ? MemRBZZ.rowValue(w, f->index()) : QVariant();
        };
        const QString status = pole(QStringLiteral("STATUS")).toString().trimmed();
        if (status.isEmpty())
            continue;
        const bool suma = WartoscKodu(status) != 0;
        const QString uwagi = pole(QStringLiteral("UWAGI")).toString();
        QVector<QVariant> r{uwagi.isEmpty() ? QVariant() : QVariant(uwagi),
                            pole(QStringLiteral("CZESC")),
                            pole(QStringLiteral("DZIAL")).toString().trimmed(),
                            pole(QStringLiteral("ROZDZIAL")).toString().trimmed(),
                            suma ? QStringLiteral("1") : QStringLiteral("0"),
                            pole(QStringLiteral("PAR")).toString().trimmed(),
                            suma ? QString() : pole(QStringLiteral("PAR4")).toString().trimmed()};
        for (const QString &k : Kwoty())
            r << (pole(k).isNull() ? QVariant(0.0) : pole(k));
        r << (uwagi.trimmed().isEmpty() ? QString() : QStringLiteral("U"));
        (suma ? sumy : wiersze).push_back(std::move(r));
    }
    InpRBZZ->appendRows(std::move(wiersze));
    InpRBZZSUM->appendRows(std::move(sumy));
    InpRBZZ->first();
}

void TabeleRBZZ::Zapisz(db::MemTable &MemRBZZ)
{
    const QVector<Wiersz> wiersze = wszystkie(*InpRBZZ, QStringLiteral("PrimIndex"));
    QMap<QPair<QString, QString>, Wiersz> sumy;
    for (const Wiersz &s : wszystkie(*InpRBZZSUM, QStringLiteral("SumIndex")))
        sumy.insert({s.DZIAL, s.ROZDZIAL}, s);
    if (MemRBZZ.isEditing())
        MemRBZZ.post();
    MemRBZZ.disableControls();
    struct Wznow {
        db::MemTable &m;
        ~Wznow() { m.enableControls(); }
    } wznow{MemRBZZ};
    MemRBZZ.emptyTable();
    const auto dopisz = [&MemRBZZ](const Wiersz &w, bool suma) {
        MemRBZZ.append();
        ustaw(MemRBZZ, QStringLiteral("STATUS"), suma ? QStringLiteral("1") : QStringLiteral("0"));
        ustaw(MemRBZZ, QStringLiteral("DZIAL"), w.DZIAL);
        ustaw(MemRBZZ, QStringLiteral("ROZDZIAL"), w.ROZDZIAL);
        ustaw(MemRBZZ, QStringLiteral("PAR"), w.PAR);
        ustaw(MemRBZZ, QStringLiteral("PAR4"), suma ? QString() : w.PAR4);
        ustaw(MemRBZZ, QStringLiteral("UWAGI"), w.UWAGI.isEmpty() ? QVariant() : QVariant(w.UWAGI));
        ustaw(MemRBZZ, QStringLiteral("JESTU"), w.UWAGI.trimmed().isEmpty() ? QString() : QStringLiteral("U"));
        for (int i = 0; i < Kwoty().size(); ++i)
            ustaw(MemRBZZ, Kwoty().at(i), w.kwoty.value(i));
        MemRBZZ.post();
    };
    QPair<QString, QString> poprzedni;
    bool pierwszy = true;
    for (const Wiersz &w : wiersze) {
        const QPair<QString, QString> klucz{w.DZIAL, w.ROZDZIAL};
        if (pierwszy || klucz != poprzedni) {
            if (auto s = sumy.constFind(klucz); s != sumy.constEnd())
                dopisz(*s, true);
            poprzedni = klucz;
            pierwszy = false;
        }
        dopisz(w, false);
    }
    MemRBZZ.first();
}

void TabeleRBZZ::zapiszSume(const Rozdzial &r, bool automatyczne)
{
    db::MemTable &s = *InpRBZZSUM;
    if (s.locate(QStringLiteral("DZIAL;ROZDZIAL"), QVariantList{r.DZIAL, r.ROZDZIAL})) {
        s.edit();
    } else {
        s.append();
        ustaw(s, QStringLiteral("DZIAL"), r.DZIAL);
        ustaw(s, QStringLiteral("ROZDZIAL"), r.ROZDZIAL);
        ustaw(s, QStringLiteral("PAR"), QStringLiteral("0"));
        ustaw(s, QStringLiteral("STATUS"), QStringLiteral("1"));
        for (const QString &k : Kwoty())
            ustaw(s, k, 0.0);
    }
    const QString kontrolna = QString::number(r.kontrolna);
    ustaw(s, QStringLiteral("APAR"), kontrolna);
    for (int i = 0; i < Kwoty().size(); ++i)
        ustaw(s, QLatin1Char('A') + Kwoty().at(i), KwotaZGroszy(r.sumy.value(i)));
    if (automatyczne) {
        ustaw(s, QStringLiteral("PAR"), kontrolna);
        ustaw(s, QStringLiteral("PAR4"), QString());
        for (int i = 0; i < Kwoty().size(); ++i)
            ustaw(s, Kwoty().at(i), KwotaZGroszy(r.sumy.value(i)));
    }
    s.post();
}

void TabeleRBZZ::PrzeliczSumy(bool automatyczne)
{
    if (m_liczy || !InpRBZZ->active() || !InpRBZZSUM->active() || InpRBZZ->isEmpty())
        return;
    m_liczy = true;
    struct Straz {
        bool &b;
        ~Straz() { b = false; }
    } straz{m_liczy};
    QVector<Rozdzial> rozdzialy;
    for (const Wiersz &w : wszystkie(*InpRBZZ, QStringLiteral("PrimIndex"))) {
        if (rozdzialy.isEmpty() || rozdzialy.last().DZIAL != w.DZIAL || rozdzialy.last().ROZDZIAL != w.ROZDZIAL)
            rozdzialy.append({w.DZIAL, w.ROZDZIAL, LiczbaKontrolnaRBZZ(w.DZIAL, w.ROZDZIAL).Wartosc(),
                              QVector<qint64>(Kwoty().size(), 0)});
        Rozdzial &r = rozdzialy.last();
        LiczbaKontrolnaRBZZ l{QString(), QString()};
        l.Dodaj(w.PAR, w.PAR4);
        r.kontrolna += l.Wartosc();
        for (int i = 0; i < Kwoty().size(); ++i)
            r.sumy[i] += GroszeKwoty(w.kwoty.value(i));
    }
    const db::Bookmark b = InpRBZZSUM->isEmpty() ? db::Bookmark{} : InpRBZZSUM->getBookmark();
    InpRBZZSUM->disableControls();
    for (const Rozdzial &r : std::as_const(rozdzialy))
        zapiszSume(r, automatyczne);
    if (!b.isNull() && InpRBZZSUM->bookmarkValid(b))
        InpRBZZSUM->gotoBookmark(b);
    InpRBZZSUM->enableControls();
}

void TabeleRBZZ::PrzeliczRozdzial(const QString &DZIAL, const QString &ROZDZIAL, bool automatyczne)
{
    if (m_liczy || !InpRBZZ->active() || !InpRBZZSUM->active() || DZIAL.isEmpty() || ROZDZIAL.isEmpty())
        return;
    m_liczy = true;
    struct Straz {
        bool &b;
        ~Straz() { b = false; }
    } straz{m_liczy};
    Rozdzial r{DZIAL, ROZDZIAL, LiczbaKontrolnaRBZZ(DZIAL, ROZDZIAL).Wartosc(), QVector<qint64>(Kwoty().size(), 0)};
    for (const Wiersz &w : wszystkie(*InpRBZZ, QStringLiteral("PrimIndex"))) {
        if (w.DZIAL != DZIAL || w.ROZDZIAL != ROZDZIAL)
            continue;
        LiczbaKontrolnaRBZZ l{QString(), QString()};
        l.Dodaj(w.PAR, w.PAR4);
        r.kontrolna += l.Wartosc();
        for (int i = 0; i < Kwoty().size(); ++i)
            r.sumy[i] += GroszeKwoty(w.kwoty.value(i));
    }
    zapiszSume(r, automatyczne);
}

bool TabeleRBZZ::DoSumy(const QString &DZIAL, const QString &ROZDZIAL)
{
    return InpRBZZSUM->active() && InpRBZZSUM->locate(QStringLiteral("DZIAL;ROZDZIAL"), QVariantList{DZIAL, ROZDZIAL});
}

void TabeleRBZZ::KopiujWyliczone()
{
    db::MemTable &s = *InpRBZZSUM;
    if (!s.active() || s.isEmpty())
        return;
    if (!s.isEditing())
        s.edit();
    ustaw(s, QStringLiteral("PAR"), tekst(s, QStringLiteral("APAR")));
    for (const QString &k : Kwoty())
        ustaw(s, k, s.fieldByName(QLatin1Char('A') + k).asFloat());
    s.post();
}
