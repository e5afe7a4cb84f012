#include "import/archiwum/CzlonDbf.h"

#include "platform/base/Errors.h"
#include "platform/db/Field.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace import {

QString TekstWartosci(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("T") : QStringLiteral("N");
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return v.toDateTime().date().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::Double: {
        const double d = v.toDouble();
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    default:
        return v.toString().trimmed();
    }
}

CzlonDbf CzlonDbf::Czytaj(const QString &plik)
{
    CzlonDbf c;
    c.m_plik = plik;
    try {
        db::DbfTable t(nullptr, plik);
        t.open();
        c.m_pola = t.dbfFields();
        for (int i = 0; i < c.m_pola.size(); ++i)
            c.m_indeksy.insert(c.m_pola[i].name.toUpper(), i);
        // The place of each field of the table among the member's fields, found once.
        const int n = t.fieldCount();
        QVector<int> miejsca(n);
        for (int f = 0; f < n; ++f)
            miejsca[f] = c.m_indeksy.value(t.fields(f).fieldName().toUpper(), -1);
        c.m_wiersze.reserve(t.recordCount());
        for (t.first(); !t.eof(); t.next()) {
            QVector<QVariant> w(c.m_pola.size());
            for (int f = 0; f < n; ++f)
                if (const int k = miejsca.at(f); k >= 0)
                    w[k] = t.fields(f).value();
            c.m_wiersze.append(std::move(w));
        }
        t.close();
    } catch (const Exception &e) {
        const QString nazwa = QFileInfo(plik).fileName();
        QString m = e.message();
        if (!m.contains(nazwa))
            m = QStringLiteral("%1: %2").arg(plik, m);
        throw EDatabaseError(QStringLiteral("Nie można odczytać pliku %1. %2").arg(nazwa, m));
    }
    return c;
}

QString CzlonDbf::nazwaPliku() const
{
    return QFileInfo(m_plik).fileName();
}

int CzlonDbf::indeks(const QString &pole) const
{
    // The names are kept in capitals and mostly asked for so.
    if (const auto it = m_indeksy.constFind(pole); it != m_indeksy.cend())
        return it.value();
    return m_indeksy.value(pole.toUpper(), -1);
}

QVariant CzlonDbf::wartosc(int wiersz, const QString &pole) const
{
    const int k = indeks(pole);
    if (k < 0 || wiersz < 0 || wiersz >= m_wiersze.size())
        return {};
    return m_wiersze.at(wiersz).at(k);
}

QString CzlonDbf::tekst(int wiersz, const QString &pole) const
{
    return TekstWartosci(wartosc(wiersz, pole));
}

void CzlonDbf::uporzadkuj(const QStringList &pola)
{
    QVector<int> k;
    for (const QString &p : pola)
        if (indeks(p) >= 0)
            k << indeks(p);
    if (k.isEmpty())
        return;
    std::stable_sort(m_wiersze.begin(), m_wiersze.end(), [&](const QVector<QVariant> &a, const QVector<QVariant> &b) {
        for (const int i : k) {
            const QVariant &x = a.at(i);
            const QVariant &y = b.at(i);
            const bool liczby = (x.typeId() == QMetaType::Int || x.typeId() == QMetaType::LongLong || x.typeId() == QMetaType::Double)
                                && (y.typeId() == QMetaType::Int || y.typeId() == QMetaType::LongLong || y.typeId() == QMetaType::Double);
            if (liczby) {
                if (x.toDouble() != y.toDouble())
                    return x.toDouble() < y.toDouble();
                continue;
            }
            const QString tx = TekstWartosci(x), ty = TekstWartosci(y);
            if (tx != ty)
                return tx < ty;
        }
        return false;
    });
}

} // namespace import
