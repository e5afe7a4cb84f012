/*
 * Copies field values between two datasets by matching names. An object holds the pair, the index
 * range and the exclusions; PrzypiszPola then walks the fields of the iterated dataset and looks
 * up each partner in the other. The range and exclusions have to be set after UstawZrodlo, since a
 * new source discards them. The free function wraps one such copy and turns exceptions into false.
 */
#include "core/ZDutils/PrzypiszPolaWgNazw.h"

#include "core/ZDutils/ObslugaBledow.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"

namespace ZDutils {

TPrzypiszPolaWgNazw::TPrzypiszPolaWgNazw(db::DataSet *zrodlo, bool iterujPoCelu, db::DataSet *cel)
{
    try {
        m_iterujPoCelu = iterujPoCelu;
        m_zrodlo = zrodlo;
        m_cel = cel;
        zresetuj(true);
    } catch (...) {
        ObsluzBladKontekst(QStringLiteral("ZDutils.TPrzypiszPolaWgNazw.Create"));
        throw;
    }
}

void TPrzypiszPolaWgNazw::zresetuj(bool iterowanyZmieniony)
{
    PierwszyIndeks = 0;
    m_pominiete.clear();
    // With an unchanged iterated dataset the last index stays as the caller set it. A missing
    // dataset gives -1, an empty range.
    if (iterowanyZmieniony)
        OstatniIndeks = iterowany() ? iterowany()->fieldCount() - 1 : -1;
}

void TPrzypiszPolaWgNazw::UstawZrodlo(db::DataSet *zrodlo)
{
    // Setting the same source again keeps the range and the exclusions.
    if (zrodlo == m_zrodlo)
        return;
    m_zrodlo = zrodlo;
    zresetuj(!m_iterujPoCelu);
}

void TPrzypiszPolaWgNazw::Pomin(const QString &nazwaPola)
{
    // Stored in upper case because PrzypiszPola looks up the upper-cased field name.
    m_pominiete.insert(nazwaPola.trimmed().toUpper());
}

bool TPrzypiszPolaWgNazw::PrzypiszPola()
{
    try {
        if (!m_zrodlo || !m_cel)
            return true;
        db::DataSet *iter = iterowany();
        db::DataSet *inny = m_iterujPoCelu ? m_zrodlo : m_cel;
        const int od = qMax(PierwszyIndeks, 0);
        // The range is clamped to the existing fields: a last index of 20 on a dataset of 12
        // fields stops at 11.
        const int do_ = qMin(OstatniIndeks, iter->fieldCount() - 1);
        for (int i = od; i <= do_; ++i) {
            db::Field &f = iter->fields(i);
            if (m_pominiete.contains(f.fieldName().toUpper()))
                continue;
            db::Field *para = inny->findField(f.fieldName());
            if (!para)
                continue;
            // The roles are sorted out here: the iterated field is the destination when iterating
            // over the destination, otherwise the source.
            db::Field &zrodlowe = m_iterujPoCelu ? *para : f;
            db::Field &docelowe = m_iterujPoCelu ? f : *para;
            if (docelowe.isCalculated())
                continue;
            docelowe.setValue(zrodlowe.value());
        }
        return true;
    } catch (...) {
        ObsluzBladKontekst(QStringLiteral("ZDutils.TPrzypiszPolaWgNazw.PrzypiszPola"));
        throw;
    }
}

bool PrzypiszPolaWgNazw(db::DataSet *zrodlo, db::DataSet *cel, bool iterujPoCelu, int pierwszyIndeks, int ostatniIndeks)
{
    if (!zrodlo || !cel)
        return false;
    try {
        TPrzypiszPolaWgNazw kopia(zrodlo, iterujPoCelu, cel);
        // -1 leaves the range set by the constructor, that is, from field 0 to the last one.
        if (pierwszyIndeks != -1)
            kopia.PierwszyIndeks = pierwszyIndeks;
        if (ostatniIndeks != -1)
            kopia.OstatniIndeks = ostatniIndeks;
        return kopia.PrzypiszPola();
    } catch (...) {
        // PrzypiszPola and the constructor have already passed the exception to ObsluzBladKontekst
        // with their own context; this handler adds the user message and ends the exception.
        ObsluzBladKomunikat(QStringLiteral("ZDutils.PrzypiszPolaWgNazw"), QStringLiteral("Błąd w trakcie przetwarzania danych."));
        return false;
    }
}

} // namespace ZDutils
