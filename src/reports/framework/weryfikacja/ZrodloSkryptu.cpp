/*
 * Lets rule scripts read a dataset that the caller binds and keeps. Each read or move first asks
 * Pusty(), so an unbound or closed dataset gives empty answers instead of a failure.
 * wierszeDane(), kolumna() and wiersz() move the dataset's own cursor, the one First() and Next()
 * also use, so they switch the controls off, remember the record number and restore both before
 * returning.
 */
#include "reports/framework/weryfikacja/ZrodloSkryptu.h"

#include "platform/db/DataSet.h"
#include "reports/framework/weryfikacja/RegulyBezSilnika.h"
#include "reports/framework/weryfikacja/WartoscSkryptu.h"

#include <QVariantMap>

ZrodloSkryptu::ZrodloSkryptu(const QString &nazwa, QObject *owner) : QObject(owner) { setObjectName(nazwa); }

void ZrodloSkryptu::Podlacz(db::DataSet *dane) { m_dane = dane; }

// An open dataset without rows is not Pusty, which is why pole() and BiezacyWiersz() ask isEmpty()
// as well.
bool ZrodloSkryptu::Pusty() const { return !m_dane || !m_dane->active(); }

void ZrodloSkryptu::First()
{
    if (!Pusty())
        m_dane->first();
}

void ZrodloSkryptu::Next()
{
    if (!Pusty())
        m_dane->next();
}

bool ZrodloSkryptu::Eof() const { return Pusty() || m_dane->eof(); }

int ZrodloSkryptu::RecordCount() const { return Pusty() ? 0 : m_dane->recordCount(); }

QVariant ZrodloSkryptu::pole(const QString &nazwa) const
{
    if (Pusty() || m_dane->isEmpty())
        return QVariant();
    const db::Field *f = m_dane->findField(nazwa);
    return f ? PoleDlaSkryptu(f->value()) : QVariant();
}

QVariantMap ZrodloSkryptu::BiezacyWiersz() const
{
    QVariantMap w;
    if (Pusty() || m_dane->isEmpty())
        return w;
    // pole() finds the first field of a name in any case.
    for (const auto &f : m_dane->fieldList())
        if (const QString k = f->fieldName().toUpper(); !w.contains(k))
            w.insert(k, PoleDlaSkryptu(f->value()));
    return w;
}

QVariantList ZrodloSkryptu::wierszeDane() const
{
    QVariantList wynik;
    if (Pusty())
        return wynik;
    QStringList nazwy;
    for (const auto &f : m_dane->fieldList())
        nazwy.append(f->fieldName().toUpper());
    const int n = m_dane->recordCount();
    wynik.reserve(n);
    const int biezacy = m_dane->recNo();
    m_dane->disableControls();
    m_dane->first();
    while (!m_dane->eof()) {
        QVariantMap w;
        for (int i = 0; i < nazwy.size(); ++i)
            w.insert(nazwy.at(i), PoleDlaSkryptu(m_dane->fields(i).value()));
        wynik.append(w);
        m_dane->next();
    }
    // Record numbers start at 1, so anything lower means there was no current row to go back to.
    if (biezacy > 0)
        m_dane->setRecNo(biezacy);
    m_dane->enableControls();
    return wynik;
}

QVariantList ZrodloSkryptu::kolumna(const QString &nazwa) const
{
    QVariantList wynik;
    if (Pusty())
        return wynik;
    const db::Field *f = m_dane->findField(nazwa);
    const int n = m_dane->recordCount();
    wynik.reserve(n);
    // An unknown column still gives one null per row (three rows, three nulls), so positions match
    // those of wierszeDane().
    if (!f) {
        for (int i = 0; i < n; ++i)
            wynik.append(QVariant());
        return wynik;
    }
    const int biezacy = m_dane->recNo();
    m_dane->disableControls();
    m_dane->first();
    while (!m_dane->eof()) {
        // The field is looked up once before the loop and gives the value of whichever row is
        // current.
        wynik.append(PoleDlaSkryptu(f->value()));
        m_dane->next();
    }
    if (biezacy > 0)
        m_dane->setRecNo(biezacy);
    m_dane->enableControls();
    return wynik;
}

QVariant ZrodloSkryptu::sumaKlasyfikacji(const QString &kolumna) const
{
    if (Pusty())
        return QVariant();
    // No sum becomes an invalid value, which a script can tell from a sum of 0.
    const std::optional<double> s = RegulyBezSilnika::SumaKlasyfikacji(*m_dane, kolumna);
    return s ? QVariant(*s) : QVariant();
}

QVariantMap ZrodloSkryptu::wiersz(int numer) const
{
    QVariantMap w;
    if (Pusty() || numer < 0 || numer >= m_dane->recordCount())
        return w;
    const int biezacy = m_dane->recNo();
    m_dane->disableControls();
    // Position 0 is record 1; with five rows, 0 to 4 are accepted and anything else has already
    // returned an empty map.
    m_dane->setRecNo(numer + 1);
    for (const auto &f : m_dane->fieldList())
        w.insert(f->fieldName().toUpper(), PoleDlaSkryptu(f->value()));
    if (biezacy > 0)
        m_dane->setRecNo(biezacy);
    m_dane->enableControls();
    return w;
}
